/*
 * Holds the tables that pair picture names with emoji, and draws the pictures not yet on disk into
 * PNG files. The tables are built on first use and returned by reference, so they stay valid for
 * the rest of the run. RenderMissing takes such a table, picks the entries that have no file and
 * opens the font just for those. Failures to open the font or draw a glyph are logged rather than
 * thrown, and callers find out what exists by looking for the files.
 */
#include "platform/sdl/emoji_pictures.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <system_error>

#include "engine/log.hpp"
#include "platform/sdl/png_file.hpp"

namespace Platform::Sdl {

std::filesystem::path EmojiPictures::DefaultFont() {
    return "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
}

const std::vector<EmojiPictures::Entry>& EmojiPictures::Avatars() {
    static const std::vector<Entry> kAvatars{
        {"alien", "\U0001F47D"},
        {"bear", "\U0001F43B"},
        {"cat_face", "\U0001F431"},
        {"cow_face", "\U0001F42E"},
        {"cowboy_hat_face", "\U0001F920"},
        {"dog_face", "\U0001F436"},
        {"fox", "\U0001F98A"},
        {"frog", "\U0001F438"},
        {"ghost", "\U0001F47B"},
        {"grinning_face", "\U0001F600"},
        {"koala", "\U0001F428"},
        {"lion", "\U0001F981"},
        {"monkey_face", "\U0001F435"},
        {"nerd_face", "\U0001F913"},
        {"owl", "\U0001F989"},
        {"panda", "\U0001F43C"},
        {"penguin", "\U0001F427"},
        {"pig_face", "\U0001F437"},
        {"rabbit_face", "\U0001F430"},
        {"robot", "\U0001F916"},
        {"smiling_face_with_sunglasses", "\U0001F60E"},
        {"star_struck", "\U0001F929"},
        {"tiger_face", "\U0001F42F"},
        {"unicorn", "\U0001F984"},
    };
    return kAvatars;
}

// The name doubles as the file name, so renaming an entry has a new PNG drawn on the next run and
// leaves the old one lying in the directory.
const std::vector<EmojiPictures::Entry>& EmojiPictures::Gifts() {
    static const std::vector<Entry> kGifts{
        {"50_pie_slice", "\U0001F967"},
        {"50_cup_straw", "\U0001F964"},
        {"50_ice_cream_cone_neapolitan", "\U0001F366"},
        {"100_doughnut", "\U0001F369"},
        {"100_cookie", "\U0001F36A"},
        {"150_cupcake", "\U0001F9C1"},
        {"150_lollipop", "\U0001F36D"},
        {"200_pizza_slice", "\U0001F355"},
        {"200_taco", "\U0001F32E"},
        {"300_hamburger", "\U0001F354"},
        {"300_birthday_cake", "\U0001F382"},
        {"500_bottle_with_popping_cork", "\U0001F37E"},
    };
    return kGifts;
}

const std::vector<EmojiPictures::Entry>& EmojiPictures::Controls() {
    // The suits with the emoji presentation selector, so that the font gives its colour glyphs.
    static const std::vector<Entry> kControls{
        {"chat", "\U0001F4AC"},           {"offline", "\U0001F4F4"},
        {"settings", "\u2699\uFE0F"},     {"help", "\u2753"},
        {"exit", "\U0001F6AA"},           {"suit-Club", "\u2663\uFE0F"},
        {"suit-Diamond", "\u2666\uFE0F"}, {"suit-Heart", "\u2665\uFE0F"},
        {"suit-Spade", "\u2660\uFE0F"},   {"volume_mute", "\U0001F507"},
        {"volume_up", "\U0001F50A"},
    };
    return kControls;
}

// Existence of the file is the only test: changing an emoji or the font does not touch a PNG
// already drawn until that file is deleted. SDL_ttf must be initialised before the call if there
// is anything to draw.
int EmojiPictures::RenderMissing(const std::vector<Entry>& entries,
                                 const std::filesystem::path& directory,
                                 const std::filesystem::path& font) {
    // These point into the caller's vector, which is not changed during the call.
    std::vector<const Entry*> missing;
    for (const Entry& entry : entries) {
        if (!std::filesystem::exists(directory / (entry.name + ".png")))
            missing.push_back(&entry);
    }
    // Leaving before the font is opened means that a complete directory needs no emoji font on the
    // machine.
    if (missing.empty())
        return 0;

    std::error_code error;
    // A directory that already exists is not an error here.
    std::filesystem::create_directories(directory, error);
    if (error) {
        Log::Warning("cannot create " + directory.string() + ": " + error.message());
        return 0;
    }
    TTF_Font* emoji = TTF_OpenFont(font.c_str(), kFontSize);
    if (emoji == nullptr) {
        Log::Warning("cannot open emoji font " + font.string() + ": " + TTF_GetError());
        return 0;
    }
    int drawn = 0;
    for (const Entry* entry : missing) {
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* surface = TTF_RenderUTF8_Blended(emoji, entry->utf8.c_str(), white);
        if (surface == nullptr) {
            Log::Warning("cannot draw emoji picture \"" + entry->name + "\": " + TTF_GetError());
            // One glyph that cannot be drawn costs only its own picture; there is no surface to
            // free yet.
            continue;
        }
        if (SavePngWhole(surface, directory / (entry->name + ".png")))
            ++drawn;
        // The surface belongs to this loop whether or not the save succeeded, so it is freed
        // outside the condition.
        SDL_FreeSurface(surface);
    }
    TTF_CloseFont(emoji);
    return drawn;
}

}  // namespace Platform::Sdl
