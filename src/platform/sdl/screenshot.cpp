/*
 * Copies the renderer's pixels into a new surface and, for Save, encodes that surface as PNG. Both
 * steps report failure by throwing.
 */
#include "platform/sdl/screenshot.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <string>

namespace Platform::Sdl {

SDL_Surface* Screenshot::Capture(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0)
        throw std::runtime_error(std::string("screenshot: ") + SDL_GetError());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        throw std::runtime_error(std::string("screenshot: ") + SDL_GetError());
    // The read is in the surface's own format and pitch, so the pixels land in place without a
    // conversion.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                             surface->pitch) != 0) {
        // The caller gets no pointer when this throws, so the surface has to be released here.
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("screenshot: ") + SDL_GetError());
    }
    return surface;
}

void Screenshot::Save(SDL_Renderer* renderer, const std::filesystem::path& file) {
    SDL_Surface* surface = Capture(renderer);
    int result = IMG_SavePNG(surface, file.c_str());
    // Freed before the result is checked, so that the throw below does not leak it.
    SDL_FreeSurface(surface);
    if (result != 0)
        throw std::runtime_error("screenshot: cannot write " + file.string() + ": " +
                                 IMG_GetError());
}

}  // namespace Platform::Sdl
