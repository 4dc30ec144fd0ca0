#pragma once

#include <filesystem>
#include <string>

#include "engine/ui/sprite.hpp"

namespace Platform::Sdl {

// What a Sprite's opaque texture key holds in this program: the picture's file. The renderer
// turns it into a texture on first use. Sprites made elsewhere with no key are looked up by name.
struct SpriteSource {
    std::filesystem::path file;

    // A sprite named `name` for the picture in `file` (whose pixel size is read from a PNG
    // header when the file is there).
    static SpriteRef Make(std::string name, std::filesystem::path file);
    // The source behind a sprite made by Make, or nullptr.
    static const SpriteSource* Of(const Sprite& sprite);
};

}  // namespace Platform::Sdl
