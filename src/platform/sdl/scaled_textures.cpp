/*
 * Keeps copies of source textures, each drawn once at a requested size through a render target and
 * then reused. Get stamps an entry with the current frame, and EndFrame advances that count and
 * sweeps out idle entries. The cache owns the copies, not the sources, and must be destroyed
 * before its renderer.
 */
#include "platform/sdl/scaled_textures.hpp"

#include <SDL.h>

namespace Platform::Sdl {

ScaledTextures::~ScaledTextures() {
    for (auto& [key, entry] : _entries)
        if (entry.texture != nullptr)
            SDL_DestroyTexture(entry.texture);
}

SDL_Texture* ScaledTextures::Get(SDL_Texture* source, int width, int height) {
    const auto key = std::make_tuple(source, width, height);
    auto found = _entries.find(key);
    if (found != _entries.end()) {
        found->second.lastUsed = _frame;
        return found->second.texture;
    }
    // A null texture is stored too, so a size that failed is not attempted again until its entry
    // is swept out.
    Entry entry{nullptr, _frame};
    SDL_Texture* scaled = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, width, height);
    if (scaled != nullptr) {
        // The stretch a scaled copy makes, done once: the source's pixels as they are, then
        // blended wherever it is drawn.
        SDL_Texture* target = SDL_GetRenderTarget(_renderer);
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_GetTextureBlendMode(source, &blend);
        SDL_GetTextureColorMod(source, &r, &g, &b);
        SDL_GetTextureAlphaMod(source, &a);
        // With blending off and neutral modulation the source's alpha is copied instead of
        // applied; otherwise it would take effect twice, here and when the copy is drawn.
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        const bool drawn = SDL_SetRenderTarget(_renderer, scaled) == 0 &&
                           SDL_RenderCopy(_renderer, source, nullptr, nullptr) == 0;
        // The target and the source's modes go back whether or not the copy worked, since the
        // caller may be in the middle of a frame.
        SDL_SetRenderTarget(_renderer, target);
        SDL_SetTextureBlendMode(source, blend);
        SDL_SetTextureColorMod(source, r, g, b);
        SDL_SetTextureAlphaMod(source, a);
        if (drawn) {
            SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);
            entry.texture = scaled;
        } else {
            SDL_DestroyTexture(scaled);
        }
    }
    _entries.emplace(key, entry);
    return entry.texture;
}

void ScaledTextures::EndFrame() {
    ++_frame;
    // Sweeping once per 600 frames means an entry last used in frame 601 survives frame 1200 (599
    // idle) and goes at 1800.
    if (_frame % kKeepFrames != 0)
        return;
    std::erase_if(_entries, [this](auto& item) {
        if (_frame - item.second.lastUsed < kKeepFrames)
            return false;
        if (item.second.texture != nullptr)
            SDL_DestroyTexture(item.second.texture);
        return true;
    });
}

}  // namespace Platform::Sdl
