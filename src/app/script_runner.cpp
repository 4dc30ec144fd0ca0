/*
 * Plays the script's commands in order inside one coroutine, turning them into injected input,
 * dump files or hook calls. ToScreen first resolves the points of pointer commands, either from
 * coordinates or from a named object. Commands that inject input then wait at least a frame, so
 * the engine can handle it before the next command runs. A pointer command whose object is not
 * found is logged with its script line and skipped, and the script goes on.
 */
#include "app/script_runner.hpp"

#include <fstream>

#include "app/scene_dump.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/input/display.hpp"
#include "engine/input/input.hpp"
#include "engine/log.hpp"
#include "engine/time.hpp"

namespace App {

using Kind = InputScript::Command::Kind;

// Leaves x and y untouched when it returns false, so callers must check the result before they use
// them.
bool ScriptRunner::ToScreen(const InputScript::Point& point, float& x, float& y) {
    if (point.object.empty()) {
        x = point.at.x;
        // Script points count y from the top, the screen from the bottom: on a display 600 high, a
        // point at y 100 becomes 500.
        y = Platform::Display::Size().y - point.at.y;
        return true;
    }
    Platform::GameObject* object = Platform::GameObject::Find(point.object);
    if (object == nullptr)
        return false;
    // The object's world x and y are taken as screen pixels without any conversion.
    const Platform::Vec3 at = object->Transform().WorldPosition();
    x = at.x;
    y = at.y;
    return true;
}

void ScriptRunner::Start(const InputScript& script, Hooks hooks) {
    // The hooks are moved into the coroutine's own parameter and live as long as it does; the
    // script is only referenced.
    Platform::Engine::Current().StartRoutine(Play(script, std::move(hooks)));
}

Platform::Routine ScriptRunner::Play(const InputScript& script, Hooks hooks) {
    for (const InputScript::Command& command : script.commands) {
        const std::string where = "script line " + std::to_string(command.line) + ": ";
        float x = 0, y = 0, toX = 0, toY = 0;
        switch (command.kind) {
            case Kind::At: {
                // The time counts from the engine's start, not from the previous command: for
                // second 5, a clock at 3 waits 2 seconds, and a clock at 6 goes on at once.
                const double wait = command.seconds - Platform::Time::SinceStart();
                if (wait > 0)
                    co_await Platform::Wait::Seconds(wait);
                break;
            }
            case Kind::Wait:
                co_await Platform::Wait::Seconds(command.seconds);
                break;
            case Kind::Click:
                if (!ToScreen(command.from, x, y)) {
                    Platform::Log::Warning(where + "no active object " + command.from.object);
                    break;
                }
                Platform::Log::Info(where + "click " + std::to_string(static_cast<int>(x)) + " " +
                                    std::to_string(static_cast<int>(y)));
                Platform::Input::InjectClick(x, y);
                // Let the click land before the next line.
                co_await Platform::Wait::NextFrame();
                break;
            case Kind::Drag: {
                // Both ends are resolved before anything is injected, so a drag with one end
                // missing does nothing at all.
                if (!ToScreen(command.from, x, y) || !ToScreen(command.to, toX, toY)) {
                    Platform::Log::Warning(where + "no active object for the drag");
                    break;
                }
                constexpr int moves = 5;
                Platform::Input::InjectDrag({x, y}, {toX, toY}, moves);
                // Seven frames pass, two more than the moves, before the next command can inject
                // anything.
                for (int frame = 0; frame < moves + 2; ++frame)
                    co_await Platform::Wait::NextFrame();
                break;
            }
            case Kind::Until: {
                // Here the command's seconds are a time limit, so a missing object cannot hold up
                // the script forever.
                const double end = Platform::Time::SinceStart() + command.seconds;
                // Capturing by reference works because command and end live in the coroutine's
                // frame, which stays in place while it is suspended.
                co_await Platform::Wait::Until([&] {
                    return Platform::GameObject::Find(command.from.object) != nullptr ||
                           Platform::Time::SinceStart() >= end;
                });
                // The wait ends for either reason, so the object is looked up again: one that
                // turns up just as the time runs out still counts as found.
                if (Platform::GameObject::Find(command.from.object) == nullptr)
                    Platform::Log::Warning(where + "no active object " + command.from.object +
                                           " after " + std::to_string(command.seconds) + " s");
                break;
            }
            case Kind::Wheel:
                if (!ToScreen(command.from, x, y)) {
                    Platform::Log::Warning(where + "no active object " + command.from.object);
                    break;
                }
                // The wheel event carries no position, so the pointer must be moved over the point
                // first.
                Platform::Input::InjectPointerMove(x, y);
                // For this command the seconds field holds the wheel amount, not a time.
                Platform::Input::InjectWheel(0, static_cast<float>(command.seconds));
                co_await Platform::Wait::NextFrame();
                break;
            case Kind::Key:
                // Press and release are both injected before the wait, so the key is not held over
                // several frames.
                Platform::Input::InjectKeyDown(command.key);
                Platform::Input::InjectKeyUp(command.key);
                co_await Platform::Wait::NextFrame();
                break;
            case Kind::Text:
                Platform::Input::InjectText(command.text);
                co_await Platform::Wait::NextFrame();
                break;
            case Kind::Screenshot:
                if (hooks.screenshot)
                    hooks.screenshot(command.text);
                else
                    Platform::Log::Warning(where + "no window to take a screenshot of");
                // The picture is taken when the frame is drawn.
                co_await Platform::Wait::NextFrame();
                break;
            case Kind::Dump: {
                std::ofstream out(command.text);
                SceneDump::Write(out);
                // A file that could not be opened leaves the stream failed and turns the writes
                // into no-ops, so checking after the dump catches it.
                if (!out)
                    Platform::Log::Warning(where + "cannot write " + command.text);
                break;
            }
            case Kind::Quit:
                if (hooks.quit)
                    hooks.quit();
                // Ends the routine even when no quit hook is set; commands after this one are not
                // played.
                co_return;
        }
    }
}

}  // namespace App
