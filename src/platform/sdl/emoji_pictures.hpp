#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Platform::Sdl {

// The avatar, gift and control pictures we make from the colour emoji font: which emoji, under
// which name, and drawing the missing ones into PNG files.
class EmojiPictures {
  public:
    struct Entry {
        std::string name;  // the picture's name: words for avatars, "price_words" for gifts
        std::string utf8;  // the emoji
    };

    static std::filesystem::path DefaultFont();
    static const std::vector<Entry>& Avatars();
    static const std::vector<Entry>& Gifts();
    // The pictures the scenes know by name: the sound toggles' "volume_up" and "volume_mute",
    // the chat toggle's "chat", a departed player's "offline", the suit dialog's "suit-Spade",
    // "suit-Heart", "suit-Club" and "suit-Diamond".
    static const std::vector<Entry>& Controls();

    // Draws every entry whose NAME.png is not yet in `directory` (creating it). Returns how many
    // it drew; entries the font cannot draw are logged and skipped. Several processes may run
    // this at once: each file appears whole, by rename.
    static int RenderMissing(const std::vector<Entry>& entries,
                             const std::filesystem::path& directory,
                             const std::filesystem::path& font = DefaultFont());

    // The emoji font opens only at its bitmap size; textures scale from there.
    static constexpr int kFontSize = 109;
};

}  // namespace Platform::Sdl
