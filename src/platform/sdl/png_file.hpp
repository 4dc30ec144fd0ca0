#pragma once

#include <filesystem>

struct SDL_Surface;

namespace Platform::Sdl {

// Writes a surface as PNG so that the file appears whole: a hidden temporary file beside it,
// then a rename, so that several processes making the same picture at once never read half of
// one. Logs and returns false on failure.
bool SavePngWhole(SDL_Surface* surface, const std::filesystem::path& file);

}  // namespace Platform::Sdl
