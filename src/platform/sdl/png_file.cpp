/*
 * Saves a surface through a per-process temporary file that is renamed onto the target.
 */
#include "platform/sdl/png_file.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <string>
#include <system_error>

#include "engine/log.hpp"

namespace Platform::Sdl {

bool SavePngWhole(SDL_Surface* surface, const std::filesystem::path& file) {
    // In the target's own directory the rename stays on one file system, and the process id keeps
    // writers apart: process 42 writes chat.png through .chat.42.png.
    const std::filesystem::path temp = file.parent_path() / ("." + file.stem().string() + "." +
                                                             std::to_string(::getpid()) + ".png");
    std::error_code error;
    if (IMG_SavePNG(surface, temp.c_str()) == 0)
        std::filesystem::rename(temp, file, error);
    if (error || !std::filesystem::exists(file)) {
        Log::Warning("cannot write " + file.string());
        std::filesystem::remove(temp, error);
        return false;
    }
    return true;
}

}  // namespace Platform::Sdl
