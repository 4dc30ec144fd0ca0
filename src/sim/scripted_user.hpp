#pragma once

namespace Platform {
class GameObject;
}

namespace Sim {

class SimClient;

// Plays a human seat through the input a person would cause: pointer clicks injected into the
// engine's input system on the first allowed action (a playable card, else the alternative
// button) or, when the suit dialog is open, on its first suit button.
class ScriptedUser {
  public:
    // Acts once if there is something to do; call between frames. `cardsToo` false leaves the
    // turn to the timer and only answers the suit dialog.
    static void Act(SimClient& client, bool cardsToo);

    // Injects a click on a point of the object that hit-testing gives to it; false if none.
    static bool ClickOn(Platform::GameObject& target);
};

}  // namespace Sim
