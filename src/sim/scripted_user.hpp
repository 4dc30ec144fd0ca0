#pragma once

#include <optional>
#include <random>

#include "engine/math.hpp"

namespace Platform {
class GameObject;
}

namespace Sim {

class SimClient;

// Plays a human seat through the input a person would cause: pointer clicks injected into the
// engine's input system. Plain, on the first allowed action (a playable card, else the
// alternative button) or, when the suit dialog is open, on its first suit button. Varied (a
// generator given): a random playable card, now and then the alternative button while a card
// is playable (drawing instead of laying), in Tablanet a capture of board cards when the card
// has one, and any suit. At Remi's table, after
// the take, RemiScriptedUser plays instead.
class ScriptedUser {
  public:
    // Acts once if there is something to do; call between frames. `cardsToo` false leaves the
    // turn to the timer and only answers the suit dialog.
    static void Act(SimClient& client, bool cardsToo, std::mt19937_64* variety = nullptr);

    // Injects a click on a point of the object that hit-testing gives to it; false if none.
    static bool ClickOn(Platform::GameObject& target);
    // A point of the object that hit-testing gives to it, if there is one.
    static std::optional<Platform::Vec2> PointOn(Platform::GameObject& target);
};

}  // namespace Sim
