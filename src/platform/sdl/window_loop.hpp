#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/realtime_driver.hpp"
#include "platform/sdl/input_mapper.hpp"

namespace Platform {
class Engine;
}

namespace Platform::Sdl {

class Window;
class UiRenderer;

// Runs an engine in a window: SDL events become engine input at the start of each frame, the
// UI tree is drawn and presented after it, at most `framesPerSecond` times a second.
//
// Idle: when no routine waits per frame, nothing is posted to the engine and no input arrived
// in the last half second, the loop sleeps in SDL's event wait until an event, the next routine
// deadline or kIdleWait, whichever comes first, instead of drawing 60 identical frames. Work
// handed over from other threads (Engine::Post) is seen within kIdleWait, or at once after
// Wake().
//
// A frame whose draw calls are those already on the screen is neither drawn again nor
// presented (unless the window was exposed, resized or lost its render targets, or a screenshot
// waits): under a software rasterizer a present of an unchanged lobby costs far more than the
// frame itself.
class WindowLoop {
  public:
    static constexpr double kIdleWait = 0.1;
    static constexpr double kInputGrace = 0.5;

    WindowLoop(Engine& engine, Window& window, UiRenderer& renderer, double framesPerSecond = 60);

    // Runs until the window closes, Stop(), or maxFrames frames (0: no limit).
    void Run(long long maxFrames = 0);
    // Thread-safe.
    void Stop();
    // Thread-safe: ends an idle wait now.
    static void Wake();

    // Writes the frame drawn once the engine's clock reaches `afterSeconds` into `file`, then
    // stops the loop if asked. A failure is logged.
    void ScreenshotAt(std::filesystem::path file, double afterSeconds, bool stopAfter = true);

    // Runs after each frame's UI was walked (before Present, if the frame is presented), with
    // the engine current.
    void SetAfterDraw(std::function<void()> hook) { _afterDraw = std::move(hook); }

    // Frames whose UI was walked into draw calls; of them, those that reached the screen.
    long long FramesDrawn() const { return _framesDrawn; }
    long long FramesPresented() const { return _framesPresented; }
    long long IdleWaits() const { return _idleWaits; }

  private:
    bool PumpEvents();
    bool Idle() const;
    void Draw();

    Engine& _engine;
    Window& _window;
    UiRenderer& _renderer;
    RealtimeDriver _driver;
    InputMapper _input;
    double _lastInput = -1e9;
    long long _framesDrawn = 0;
    long long _framesPresented = 0;
    bool _mustPresent = false;
    long long _idleWaits = 0;
    std::function<void()> _afterDraw;
    struct PendingShot {
        std::filesystem::path file;
        double at;
        bool stop;
    };
    std::optional<PendingShot> _shot;
};

}  // namespace Platform::Sdl
