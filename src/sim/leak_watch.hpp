#pragma once

#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "net/property_set.hpp"

namespace Sim {

// Checks that no frame a member of a server-run room receives names a card its seat may not
// see: a card of the deck or of another seat's hand in the room's true position.
class LeakWatch {
  public:
    // The names of the cards hidden from an audience (a seat, or -1 for a spectator).
    static std::set<std::string> HiddenCards(const Net::PropertySet& truth, int audience,
                                             int players);
    // The first hidden card the message names anywhere (a value, a list, a key), or "".
    static std::string FirstHidden(const nlohmann::json& message,
                                   const std::set<std::string>& hidden);

    // One frame as `seat` of `room` received it (its number among that member's frames),
    // against the true position at the frame's step. True when it leaks; the first leak is
    // kept as the report.
    bool Scan(std::string_view room, int seat, long frame, std::string_view text,
              const nlohmann::json& message, const Net::PropertySet& truth, int players);

    long Frames() const { return _frames; }
    int Leaks() const { return _leaks; }
    // "room R, seat S, frame F: card C hidden from it in TEXT", or "" when none leaked.
    const std::string& FirstLeak() const { return _first; }

  private:
    long _frames = 0;
    int _leaks = 0;
    std::string _first;
};

}  // namespace Sim
