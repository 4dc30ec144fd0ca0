/*
 * Couples an engine to a window's event queue and renderer. Run prepares geometry and text
 * measuring, then gives control to the driver, whose hooks lead to PumpEvents before a frame and
 * Draw after it. The two share state: events set _lastInput, which keeps the loop from sleeping,
 * and _mustPresent, which makes Draw present even an unchanged picture. A pending screenshot in
 * _shot does both until it has been taken.
 */
#include "platform/sdl/window_loop.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/ui/text_metrics.hpp"
#include "platform/sdl/draw_report.hpp"
#include "platform/sdl/ui_renderer.hpp"
#include "platform/sdl/window.hpp"

namespace Platform::Sdl {

WindowLoop::WindowLoop(Engine& engine, Window& window, UiRenderer& renderer, double framesPerSecond)
    : _engine(engine), _window(window), _renderer(renderer), _driver(engine, framesPerSecond) {
    // A false result is how a quit or a closed window is reported to the driver.
    _driver.SetBeforeFrame([this] { return PumpEvents(); });
    _driver.SetAfterFrame([this] { Draw(); });
}

void WindowLoop::Run(long long maxFrames) {
    {
        // UpdateDisplaySize reports to the current engine's Display, so the engine must be made
        // current first.
        EngineScope scope(_engine);
        _window.UpdateDisplaySize();
    }
    _input.SetGeometry(_window.PixelSize(), _window.PixelsPerPoint());
    // Layouts that follow their texts measure them with the font they are drawn in.
    UiRenderer& renderer = _renderer;
    TextMetrics::Install(_engine, [&renderer](const std::string& text, int fontSize, bool bold,
                                              float wrapWidth) {
        // Zero means no wrapping, so a narrow positive width must not round down to it: 120.7
        // becomes 120, but 0.4 becomes 1.
        const int wrap = wrapWidth > 0 ? std::max(1, static_cast<int>(std::floor(wrapWidth))) : 0;
        TextCache::Entry entry =
            renderer.Texts().Get(text, fontSize, bold, wrap, Alignment::UpperLeft);
        return Vec2{static_cast<float>(entry.width), static_cast<float>(entry.height)};
    });
    SDL_StartTextInput();
    _driver.Run(maxFrames);
    SDL_StopTextInput();
    // The measuring closure refers to the renderer, so it is taken out of the engine when the run
    // ends.
    TextMetrics::Install(_engine, {});
}

void WindowLoop::Stop() {
    _driver.Stop();
    Wake();
}

void WindowLoop::Wake() {
    // The event carries no data; its arrival in the queue is what ends SDL_WaitEventTimeout.
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

void WindowLoop::ScreenshotAt(std::filesystem::path file, double afterSeconds, bool stopAfter) {
    _shot = PendingShot{std::move(file), afterSeconds, stopAfter};
}

bool WindowLoop::Idle() const {
    // _lastInput starts far in the past, so a loop that has had no input may sleep at once.
    double now = _engine.GetClock().Time();
    return !_engine.NeedsEveryFrame() && now - _lastInput > kInputGrace && !_shot;
}

bool WindowLoop::PumpEvents() {
    EngineScope scope(_engine);
    SDL_Event event;
    auto handle = [&](const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                if (e.window.windowID == _window.Id() && e.window.event == SDL_WINDOWEVENT_CLOSE)
                    return false;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    _window.UpdateDisplaySize();
                    _input.SetGeometry(_window.PixelSize(), _window.PixelsPerPoint());
                    // A resize counts as input, which holds off idling for kInputGrace.
                    _lastInput = _engine.GetClock().Time();
                    _mustPresent = true;
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                           e.window.event == SDL_WINDOWEVENT_SHOWN ||
                           e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    _mustPresent = true;
                }
                return true;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                _mustPresent = true;
                return true;
            default:
                if (_input.Handle(e))
                    _lastInput = _engine.GetClock().Time();
                return true;
        }
    };

    if (Idle()) {
        double wait = kIdleWait;
        if (std::optional<double> deadline = _engine.NextDeadline())
            wait = std::clamp(*deadline - _engine.GetClock().Time(), 0.0, kIdleWait);
        // Rounding up keeps the wait from ending before the deadline: 0.0304 s gives 31 ms. A
        // deadline already past is clamped to 0 and skips the wait.
        int ms = static_cast<int>(std::ceil(wait * 1000));
        if (ms > 0) {
            ++_idleWaits;
            if (SDL_WaitEventTimeout(&event, ms) != 0) {
                // The wait has already removed this event from the queue, so the polling loop
                // below would not see it.
                if (!handle(event))
                    return false;
            }
        }
    }
    while (SDL_PollEvent(&event) != 0) {
        if (!handle(event))
            return false;
    }
    return true;
}

void WindowLoop::Draw() {
    bool shotDue = _shot && _engine.GetClock().Time() >= _shot->at;
    // The report has to be requested before Record, which is the walk it describes.
    if (shotDue)
        _renderer.ReportNextRecord();
    bool changed = _renderer.Record();
    ++_framesDrawn;
    if (_afterDraw)
        _afterDraw();
    if (!changed && !_mustPresent && !_shot)
        return;  // the screen already shows this frame
    _renderer.Submit();
    _mustPresent = false;
    if (shotDue) {
        try {
            // Pixels are read before Present, after which SDL no longer guarantees the back
            // buffer's contents.
            _window.SaveScreenshot(_shot->file);
            // What each draw call showed, beside the picture, for checks of the layout.
            WriteDrawReport(_shot->file.string() + ".draws.jsonl", _renderer.TakeReport());
            Log::Info("screenshot written to " + _shot->file.string());
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
        // Copied out because reset destroys the pending shot.
        bool stop = _shot->stop;
        _shot.reset();
        if (stop)
            _driver.Stop();
    }
    _window.Present();
    ++_framesPresented;
}

}  // namespace Platform::Sdl
