#pragma once

#include <functional>
#include <string>

#include "app/input_script.hpp"
#include "engine/routine.hpp"

namespace App {

// Plays an InputScript into the current engine's input, on the engine's clock: a routine that
// injects each command's events when its time comes, as the window would deliver them.
class ScriptRunner {
  public:
    struct Hooks {
        std::function<void(const std::string& file)> screenshot;
        std::function<void()> quit;
    };

    // Starts the routine on the current engine; the script must outlive it.
    static void Start(const InputScript& script, Hooks hooks);

    // Screen pixels (origin lower left) of a script point, or nothing when it names no active
    // object.
    static bool ToScreen(const InputScript::Point& point, float& x, float& y);

  private:
    static Platform::Routine Play(const InputScript& script, Hooks hooks);
};

}  // namespace App
