#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/sprite.hpp"

namespace Platform::Sdl {

// The program's pictures and sounds, ready for Core::Sprites: each list in name order, the faces
// rank-major (index = suit + 4 * rank). Pictures whose file is missing are still in the lists
// (drawn as placeholders) and named in `missing`.
struct AssetSet {
    std::vector<SpriteRef> cards;
    SpriteRef cardBack;
    std::vector<SpriteRef> avatars;
    std::vector<SpriteRef> countries;
    std::vector<SpriteRef> gifts;
    // The pictures the scenes know only by name (EmojiPictures::Controls and ShapePictures):
    // the sound toggles, the chat toggle, the suits, the timer ring, the offline avatar.
    std::vector<SpriteRef> controls;

    std::filesystem::path soundDirectory;
    std::vector<std::string> loops;  // background loop clip names, in name order

    std::vector<std::string> missing;
};

}  // namespace Platform::Sdl
