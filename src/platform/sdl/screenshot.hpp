#pragma once

#include <filesystem>

struct SDL_Renderer;
struct SDL_Surface;

namespace Platform::Sdl {

// Reads back the renderer's current target.
class Screenshot {
  public:
    // A new ARGB surface of the whole output (the caller frees it); throws on failure.
    static SDL_Surface* Capture(SDL_Renderer* renderer);
    // Capture into a PNG file; throws std::runtime_error on failure.
    static void Save(SDL_Renderer* renderer, const std::filesystem::path& file);
};

}  // namespace Platform::Sdl
