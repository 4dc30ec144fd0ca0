/*
 * Opens a font on the first request for its size and weight and keeps it in a map until the set is
 * destroyed.
 */
#include "platform/sdl/font_set.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <string>

#include "engine/log.hpp"

namespace Platform::Sdl {

std::filesystem::path FontSet::DefaultRegular() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::filesystem::path FontSet::DefaultBold() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

FontSet::FontSet(std::filesystem::path regular, std::filesystem::path bold)
    : _regular(std::move(regular)), _bold(std::move(bold)) {}

// Closing fonts needs SDL_ttf still running, so the set must go before TTF_Quit. Pointers handed
// out by Get end here.
FontSet::~FontSet() {
    for (auto& [key, font] : _fonts) {
        if (font != nullptr)
            TTF_CloseFont(font);
    }
}

TTF_Font* FontSet::Get(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    auto key = std::make_pair(pixelSize, bold);
    auto found = _fonts.find(key);
    if (found != _fonts.end())
        return found->second;
    const std::filesystem::path& file = bold ? _bold : _regular;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font == nullptr && !_reported) {
        _reported = true;
        Log::Error("cannot open font " + file.string() + ": " + TTF_GetError());
    }
    // A failed open is stored as nullptr too, so the file is not tried again for this size and
    // weight.
    _fonts.emplace(key, font);
    return font;
}

}  // namespace Platform::Sdl
