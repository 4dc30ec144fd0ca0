#include "platform/sdl/window.hpp"

#include <SDL.h>

#include <string>

#include "engine/input/display.hpp"
#include "platform/sdl/display_unavailable.hpp"
#include "platform/sdl/screenshot.hpp"

namespace Platform::Sdl {

Window::Window(const WindowOptions& options) {
    // A software renderer draws into the window's own surface, not through OpenGL.
    if (options.software)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (_window == nullptr)
        throw DisplayUnavailable(std::string("window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(_window, 320, 180);

    Uint32 rendererFlags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (options.vsync)
        rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    _renderer = SDL_CreateRenderer(_window, -1, rendererFlags);
    if (_renderer == nullptr && !options.software)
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
