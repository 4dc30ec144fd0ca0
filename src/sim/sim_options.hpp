#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Sim {

// A command line the simulator cannot run: printed with the usage, exit code 2.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What one run of cardroom-sim does.
struct SimOptions {
    enum class Humans { Timer, Auto, None };

    std::string game;
    int players = 0;
    int games = 0;
    // Ends the run after this many applied writes (0: no limit).
    int steps = 0;
    int clients = 0;
    std::uint64_t seed = 0;
    Humans humans = Humans::Auto;
    int latencyMinMs = 10;
    int latencyMaxMs = 50;
    std::optional<std::string> transcript;
    // Faults at random moments, from this seed (online only).
    std::optional<std::uint64_t> chaos;
    // A room the server runs: its deals, bots, timer and views, checked from the clients.
    bool authoritative = false;
    // There the in-process server records each finished game into this directory.
    std::optional<std::string> record;
    // Only judges the recorded games of this directory by the rules.
    std::optional<std::string> checkRecord;

    // Throws UsageError for a missing, unknown or malformed argument.
    static SimOptions Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

}  // namespace Sim
