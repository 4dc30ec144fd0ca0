#pragma once

#include <filesystem>
#include <string>

#include "engine/math.hpp"
#include "platform/sdl/sdl_library.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace Platform::Sdl {

struct WindowOptions {
    std::string title = "cardroom";
    int width = 1280;  // in window points; the reference canvas aspect
    int height = 720;
    bool vsync = true;
    bool hidden = false;  // for tests that only read back pixels
    // Draw with SDL's software renderer even where OpenGL renders directly (it is chosen anyway
    // where GL would be rasterized by the CPU: Xvfb, a remote X display).
    bool software = false;
};

// A resizable, high-DPI window with its renderer. Sizes in pixels are the drawable area, which
// is what the engine's Display reports; window points differ on high-DPI screens.
class Window {
  public:
    // Throws DisplayUnavailable when no window can be opened.
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return _window; }
    SDL_Renderer* Renderer() const { return _renderer; }
    unsigned Id() const;

    // Drawable size in pixels.
    Vec2 PixelSize() const;
    // Pixels per window point on each axis (2 on a typical high-DPI screen).
    Vec2 PixelsPerPoint() const;
    // Tells the current engine's Display the drawable size; call on every resize.
    void UpdateDisplaySize() const;

    void Present() const;
    // Writes what was last drawn (before Present) into a PNG file; throws on failure.
    void SaveScreenshot(const std::filesystem::path& file) const;

  private:
    SdlLibrary _library;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
};

}  // namespace Platform::Sdl
