#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Platform::Sdl {

// A picture file's pixels as 8-bit RGBA rows, top row first.
struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Throws std::runtime_error when the file cannot be read as a picture.
    static PngPixels Read(const std::filesystem::path& file);
};

}  // namespace Platform::Sdl
