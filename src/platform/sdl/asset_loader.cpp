/*
 * Settles where art and sounds live and gathers them into one AssetSet. Load takes the cards by
 * fixed index, the flags by listing a directory, and the emoji and shape pictures by first drawing
 * the PNGs that are absent and then looking each one up. The helpers that look up single files get
 * the set under construction, so that they can add to its missing list. An absent picture costs a
 * warning and a placeholder, and loading goes on.
 */
#include "platform/sdl/asset_loader.hpp"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "engine/log.hpp"
#include "platform/sdl/sdl_library.hpp"
#include "platform/sdl/shape_pictures.hpp"
#include "platform/sdl/sprite_source.hpp"

#ifndef CARDROOM_SOURCE_SOUNDS
// Used unless the build defines the macro. This path is relative, so it depends on the working
// directory.
#define CARDROOM_SOURCE_SOUNDS "assets/sounds"
#endif

namespace Platform::Sdl {

namespace {

// A variable set to the empty string counts as unset, so callers go on to their next choice.
std::filesystem::path FromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? std::filesystem::path(value)
                                              : std::filesystem::path();
}

bool ByName(const SpriteRef& a, const SpriteRef& b) {
    return a->name < b->name;
}

// A sprite for dir/NAME.png, noting it when the file is not there.
SpriteRef Picture(const std::filesystem::path& dir, const std::string& name, AssetSet& set) {
    std::filesystem::path file = dir / (name + ".png");
    if (!std::filesystem::exists(file)) {
        Log::Warning("missing asset " + file.string() + ": \"" + name + "\" shows a placeholder");
        set.missing.push_back(name);
    }
    return SpriteSource::Make(name, std::move(file));
}

// Every NAME.png in dir (hidden files are half-written ones), by name.
std::vector<SpriteRef> Directory(const std::filesystem::path& dir) {
    std::vector<SpriteRef> sprites;
    std::error_code error;
    // With an error_code, a directory that cannot be opened gives an end iterator: the loop is
    // skipped, the list stays empty and the warning below gives the reason.
    for (const auto& item : std::filesystem::directory_iterator(dir, error)) {
        const std::filesystem::path& file = item.path();
        std::string stem = file.stem().string();
        if (file.extension() == ".png" && !stem.empty() && stem.front() != '.')
            sprites.push_back(SpriteSource::Make(stem, file));
    }
    if (error)
        Log::Warning("missing asset directory " + dir.string() + ": " + error.message());
    std::sort(sprites.begin(), sprites.end(), ByName);
    return sprites;
}

// Drawing comes before the lookups, so a picture just made is not reported as missing. The sort
// compares text, not prices: "500_bottle_with_popping_cork" comes before "50_cup_straw", because
// '0' sorts before '_'.
std::vector<SpriteRef> Emoji(const std::vector<EmojiPictures::Entry>& entries,
                             const std::filesystem::path& dir, const std::filesystem::path& font,
                             AssetSet& set) {
    EmojiPictures::RenderMissing(entries, dir, font);
    std::vector<SpriteRef> sprites;
    for (const EmojiPictures::Entry& entry : entries)
        sprites.push_back(Picture(dir, entry.name, set));
    std::sort(sprites.begin(), sprites.end(), ByName);
    return sprites;
}

}  // namespace

std::filesystem::path AssetLoader::DefaultArtDirectory() {
    if (auto dir = FromEnvironment("CARDROOM_ASSETS"); !dir.empty())
        return dir;
    if (auto cache = FromEnvironment("XDG_CACHE_HOME"); !cache.empty())
        return cache / "cardroom" / "assets";
    if (auto home = FromEnvironment("HOME"); !home.empty())
        return home / ".cache" / "cardroom" / "assets";
    // Without HOME the cache lands under the working directory.
    return std::filesystem::path(".cache") / "cardroom" / "assets";
}

std::filesystem::path AssetLoader::DefaultSoundDirectory() {
    if (auto dir = FromEnvironment("CARDROOM_SOUNDS"); !dir.empty())
        return dir;
    return CARDROOM_SOURCE_SOUNDS;
}

// The index must be 0 to 51, as the tables are read unchecked. 37 gives rank 37 / 4 = 9 (jack) and
// suit 37 % 4 = 1 (diamond), so "37_jack_diamond"; 5 is padded to "05_3_diamond".
std::string AssetLoader::CardName(int index) {
    static const char* const kSuits[] = {"club", "diamond", "heart", "spade"};
    static const char* const kRanks[] = {"2", "3",  "4",    "5",     "6",    "7",  "8",
                                         "9", "10", "jack", "queen", "king", "ace"};
    std::string number = std::to_string(index);
    if (number.size() < 2)
        number.insert(0, "0");
    return number + "_" + kRanks[index / 4] + "_" + kSuits[index % 4];
}

AssetLoader::AssetLoader(std::filesystem::path artDirectory, std::filesystem::path soundDirectory,
                         std::filesystem::path emojiFont)
    : _art(std::move(artDirectory)),
      _sounds(std::move(soundDirectory)),
      _emojiFont(std::move(emojiFont)) {}

AssetSet AssetLoader::Load() const {
    AssetSet set;
    // The push order is the card index, so this list is not sorted, and an absent face still takes
    // its slot.
    for (int i = 0; i < 52; ++i)
        set.cards.push_back(Picture(_art / "cards", CardName(i), set));
    set.cardBack = Picture(_art / "cards", "back", set);
    set.countries = Directory(_art / "flags");

    // An exception in here leaves the lists not yet assigned empty; the cards, flags and sounds
    // are loaded all the same.
    try {
        SdlImaging imaging;
        set.avatars = Emoji(EmojiPictures::Avatars(), _art / "avatars", _emojiFont, set);
        set.gifts = Emoji(EmojiPictures::Gifts(), _art / "gifts", _emojiFont, set);
        set.controls = Emoji(EmojiPictures::Controls(), _art / "controls", _emojiFont, set);
        ShapePictures::RenderMissing(_art / "controls");
        for (const std::string& name : ShapePictures::Names())
            set.controls.push_back(Picture(_art / "controls", name, set));
        // Emoji sorted only its own part, so the list is sorted again with the shapes in it.
        std::sort(set.controls.begin(), set.controls.end(), ByName);
    } catch (const std::exception& e) {
        Log::Warning(std::string("cannot draw the emoji pictures: ") + e.what());
    }

    set.soundDirectory = _sounds;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(_sounds, error)) {
        std::string stem = item.path().stem().string();
        // A prefix test: "loop_a.ogg" is kept as "loop_a", without the extension, which is the
        // form MixerAudioBackend looks up.
        if (stem.rfind("loop_", 0) == 0)
            set.loops.push_back(stem);
    }
    if (error)
        Log::Warning("missing sound directory " + _sounds.string() + ": " + error.message());
    std::sort(set.loops.begin(), set.loops.end());
    return set;
}

}  // namespace Platform::Sdl
