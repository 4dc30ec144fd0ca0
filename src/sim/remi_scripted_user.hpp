#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Sim {

class SimClient;

// A scripted human at the Remi table, after the take: now and then it lays down a meld its hand
// holds (clicking the cards, then the Meld button) or drags a card onto a meld it fits, chosen at
// random among the valid ones; otherwise it discards a card it may discard (clicked twice).
// Each play is planned once per room step and carried out one input a call.
class RemiScriptedUser {
  public:
    void Seed(std::uint64_t seed) { _random.seed(seed); }

    // Acts once when the local human plays in Remi's Play and answers the frames to wait
    // before the next input; nothing when this is not that moment (the caller's plain script
    // goes on).
    std::optional<int> Act(SimClient& client);

  private:
    struct Input {
        enum class Kind { Click, Meld, Drag } kind = Kind::Click;
        std::string card;
        int meld = -1;
    };

    void Plan(SimClient& client);
    bool Carry(SimClient& client, const Input& input);

    std::mt19937_64 _random;
    int _plannedAt = -1;
    std::vector<Input> _inputs;
    std::size_t _next = 0;
};

}  // namespace Sim
