/*
 * Renders strings with SDL_ttf into textures and keeps them under a key built from everything that
 * affects the picture. Get returns a copy of the entry, but the texture stays owned by the cache:
 * callers must not destroy it, nor keep it across EndFrame, which may. EndFrame also advances the
 * frame count that Get stamps on entries.
 */
#include "platform/sdl/text_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/sdl/font_set.hpp"

namespace Platform::Sdl {

TextCache::TextCache(SDL_Renderer* renderer, FontSet& fonts) : _renderer(renderer), _fonts(fonts) {}

TextCache::~TextCache() {
    for (auto& [key, stored] : _entries) {
        if (stored.entry.texture != nullptr)
            SDL_DestroyTexture(stored.entry.texture);
    }
}

TextCache::Entry TextCache::Get(const std::string& utf8, int pixelSize, bool bold, int wrapWidth,
                                Alignment alignment) {
    if (utf8.empty())
        return {};
    // The remainder picks the horizontal part, 0 left, 1 centre, 2 right, so alignments that share
    // it share a texture.
    int column = static_cast<int>(alignment) % 3;
    // The text comes last, so digits or colons in it cannot be mistaken for the other fields. "Hi"
    // at 24 bold, wrapped at 300 and centred, is "24b300:1:Hi".
    std::string key = std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) +
                      ":" + std::to_string(column) + ":" + utf8;
    auto found = _entries.find(key);
    if (found != _entries.end()) {
        found->second.lastUsed = _frame;
        return found->second.entry;
    }

    Entry entry;
    if (TTF_Font* font = _fonts.Get(pixelSize, bold)) {
        static constexpr int kAlign[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                         TTF_WRAPPED_ALIGN_RIGHT};
        // Alignment is a setting of the font itself, so it is set before each render instead of
        // relying on the last one.
        TTF_SetFontWrappedAlign(font, kAlign[column]);
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* surface = wrapWidth > 0
                                   ? TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white,
                                                                    static_cast<Uint32>(wrapWidth))
                                   : TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
        if (surface != nullptr) {
            entry.texture = SDL_CreateTextureFromSurface(_renderer, surface);
            entry.width = surface->w;
            entry.height = surface->h;
            SDL_FreeSurface(surface);
        }
    }
    // Failures are stored as well, which avoids rendering the same string again every frame.
    _entries.emplace(std::move(key), Stored{entry, _frame});
    return entry;
}

void TextCache::EndFrame() {
    ++_frame;
    if (_frame % kKeepFrames != 0)
        return;
    std::erase_if(_entries, [this](auto& item) {
        // With a sweep every 120 frames, an entry goes after 120 to 239 idle frames.
        if (_frame - item.second.lastUsed < kKeepFrames)
            return false;
        if (item.second.entry.texture != nullptr)
            SDL_DestroyTexture(item.second.entry.texture);
        return true;
    });
}

}  // namespace Platform::Sdl
