#include "platform/sdl/window.hpp"

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/input/display.hpp"
#include "platform/sdl/display_unavailable.hpp"
#include "platform/sdl/screenshot.hpp"

// Last: Xlib's macros (None, Status, Bool) must not reach our headers.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace Platform::Sdl {

namespace {

// Whether OpenGL on this window could only be rasterized by the CPU: an X server without direct
// rendering (Xvfb, a remote display). SDL's own 2D renderer then shows the first frame sooner
// and needs a third of the memory, since no GL driver and compiler are loaded.
bool OnlySoftwareGl(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    int opcode = 0, event = 0, error = 0;
    for (const char* direct : {"DRI3", "DRI2", "NV-GLX"})
        if (XQueryExtension(info.info.x11.display, direct, &opcode, &event, &error))
            return false;
    return true;
}

}  // namespace

Window::Window(const WindowOptions& options) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (_window == nullptr)
        throw DisplayUnavailable(std::string("window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(_window, 320, 180);

    // A renderer asked for by name (SDL_RENDER_DRIVER) is left to SDL.
    const bool software = options.software || (SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr &&
                                               OnlySoftwareGl(_window));
    // A software renderer draws into the window's own surface, not through OpenGL.
    if (software)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 rendererFlags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (options.vsync)
        rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    _renderer = SDL_CreateRenderer(_window, -1, rendererFlags);
    if (_renderer == nullptr && !software)
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (_renderer == nullptr) {
        std::string reason = SDL_GetError();
        SDL_DestroyWindow(_window);
        throw DisplayUnavailable("renderer: " + reason);
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

Window::~Window() {
    SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
}

unsigned Window::Id() const {
    return SDL_GetWindowID(_window);
}

Vec2 Window::PixelSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::PixelsPerPoint() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    Vec2 pixels = PixelSize();
    if (w <= 0 || h <= 0)
        return {1, 1};
    return {pixels.x / static_cast<float>(w), pixels.y / static_cast<float>(h)};
}

void Window::UpdateDisplaySize() const {
    Vec2 size = PixelSize();
    Display::SetSize(size.x, size.y);
}

void Window::Present() const {
    SDL_RenderPresent(_renderer);
}

void Window::SaveScreenshot(const std::filesystem::path& file) const {
    Screenshot::Save(_renderer, file);
}

}  // namespace Platform::Sdl
