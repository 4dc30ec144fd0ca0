/*
 * Decodes a picture with SDL_image, converts it to one fixed pixel format and copies it into a
 * tightly packed buffer that no longer depends on SDL memory.
 */
#include "platform/sdl/png_pixels.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace Platform::Sdl {

PngPixels PngPixels::Read(const std::filesystem::path& file) {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(IMG_Load(file.c_str()),
                                                                SDL_FreeSurface);
    if (!loaded)
        throw std::runtime_error("cannot read " + file.string() + ": " + IMG_GetError());
    // On a little-endian machine ABGR8888 lies in memory as the bytes R, G, B, A, the order that
    // rgba promises.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ABGR8888, 0), SDL_FreeSurface);
    if (!surface)
        throw std::runtime_error("cannot convert " + file.string() + ": " + SDL_GetError());
    PngPixels out;
    out.width = surface->w;
    out.height = surface->h;
    const std::size_t row = static_cast<std::size_t>(out.width) * 4;
    out.rgba.resize(row * static_cast<std::size_t>(out.height));
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    // SDL may pad its rows, so pitch can exceed width * 4; copying row by row leaves the padding
    // out.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + row * static_cast<std::size_t>(y),
                    pixels + static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(y),
                    row);
    return out;
}

}  // namespace Platform::Sdl
