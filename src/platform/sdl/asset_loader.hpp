#pragma once

#include <filesystem>
#include <string>

#include "platform/sdl/asset_set.hpp"
#include "platform/sdl/emoji_pictures.hpp"

namespace Platform::Sdl {

// Finds the installed art (scripts/setup puts the faces and flags into the art directory) and
// our own sounds, and makes the avatar, gift and control pictures from the emoji font (and the
// shapes of ShapePictures) on first use.
// Layout of the art directory: cards/NN_RANK_SUIT.png and cards/back.png, flags/COUNTRY.png,
// avatars/NAME.png, gifts/PRICE_WORDS.png, controls/NAME.png, licences/.
class AssetLoader {
  public:
    // $CARDROOM_ASSETS, else $XDG_CACHE_HOME/cardroom/assets, else ~/.cache/cardroom/assets.
    static std::filesystem::path DefaultArtDirectory();
    // $CARDROOM_SOUNDS, else the source tree's assets/sounds.
    static std::filesystem::path DefaultSoundDirectory();
    // The face's picture name: index = suit + 4 * rank, e.g. 0 "00_2_club", 51 "51_ace_spade".
    static std::string CardName(int index);

    explicit AssetLoader(std::filesystem::path artDirectory = DefaultArtDirectory(),
                         std::filesystem::path soundDirectory = DefaultSoundDirectory(),
                         std::filesystem::path emojiFont = EmojiPictures::DefaultFont());

    // Never throws for missing files: each one is logged and listed in AssetSet::missing.
    AssetSet Load() const;

  private:
    std::filesystem::path _art;
    std::filesystem::path _sounds;
    std::filesystem::path _emojiFont;
};

}  // namespace Platform::Sdl
