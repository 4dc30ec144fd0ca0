/*
 * Turns sprites into textures, loading each picture file on first use and remembering the result.
 * Get prefers the file carried by the sprite, then one registered through AddName, and otherwise
 * draws a labelled placeholder. Load also falls back to a placeholder when a file fails. Loaded
 * files and placeholders sit in separate maps, and the cache owns the textures in both, so callers
 * must not destroy what they receive.
 */
#include "platform/sdl/texture_cache.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/log.hpp"
#include "engine/ui/sprite.hpp"
#include "platform/sdl/font_set.hpp"
#include "platform/sdl/sprite_source.hpp"

namespace Platform::Sdl {

namespace {

void Destroy(const TextureCache::Entry& entry) {
    if (entry.texture != nullptr)
        SDL_DestroyTexture(entry.texture);
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, FontSet& fonts)
    : _renderer(renderer), _fonts(fonts) {}

// No texture is destroyed twice: Load hands out placeholders without storing them in _byFile. The
// renderer must still exist at this point.
TextureCache::~TextureCache() {
    for (auto& [file, entry] : _byFile)
        Destroy(entry);
    for (auto& [name, entry] : _placeholders)
        Destroy(entry);
}

void TextureCache::AddName(const std::string& name, std::filesystem::path file) {
    // Registering a name again redirects it to the new file; a texture already loaded from the old
    // file stays cached under its path.
    _names[name] = std::move(file);
}

TextureCache::Entry TextureCache::Get(const Sprite& sprite) {
    if (const SpriteSource* source = SpriteSource::Of(sprite))
        return Load(source->file, sprite.name);
    auto named = _names.find(sprite.name);
    if (named != _names.end())
        return Load(named->second, sprite.name);
    return Placeholder(sprite.name);
}

TextureCache::Entry TextureCache::Load(const std::filesystem::path& file, const std::string& name) {
    auto found = _byFile.find(file.string());
    // A null texture marks a file that failed before, so it is neither read nor logged again. The
    // placeholder is looked up by name, since sprites sharing a bad file may have different names.
    if (found != _byFile.end())
        return found->second.texture != nullptr ? found->second : Placeholder(name);

    Entry entry;
    // SDL takes the scale quality when a texture is created, so the hint has to come before the
    // load.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    entry.texture = IMG_LoadTexture(_renderer, file.c_str());
    if (entry.texture != nullptr) {
        SDL_QueryTexture(entry.texture, nullptr, nullptr, &entry.width, &entry.height);
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    } else {
        Log::Warning("cannot load picture \"" + name + "\" from " + file.string() + ": " +
                     IMG_GetError());
    }
    _byFile.emplace(file.string(), entry);
    return entry.texture != nullptr ? entry : Placeholder(name);
}

TextureCache::Entry TextureCache::Placeholder(const std::string& name) {
    auto found = _placeholders.find(name);
    if (found != _placeholders.end())
        return found->second;
    // Reached once per name, because the result is stored below even when it has no texture.
    Log::Warning("missing picture \"" + name + "\": drawing a placeholder");

    constexpr int kSize = 128, kCell = 16;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    Entry entry;
    if (surface != nullptr) {
        Uint32 magenta = SDL_MapRGBA(surface->format, 255, 0, 255, 255);
        Uint32 grey = SDL_MapRGBA(surface->format, 128, 128, 128, 255);
        for (int y = 0; y < kSize; y += kCell) {
            for (int x = 0; x < kSize; x += kCell) {
                SDL_Rect cell{x, y, kCell, kCell};
                // Neighbouring cells differ: (0, 0) gives 0 and magenta, (16, 0) gives 1 and grey,
                // (16, 16) gives 2 and magenta.
                SDL_FillRect(surface, &cell, ((x + y) / kCell) % 2 == 0 ? magenta : grey);
            }
        }
        // The font and the label are optional; without them the plain checkerboard still serves.
        if (TTF_Font* font = _fonts.Get(14, true); font != nullptr && !name.empty()) {
            SDL_Color white{255, 255, 255, 255};
            if (SDL_Surface* label =
                    TTF_RenderUTF8_Blended_Wrapped(font, name.c_str(), white, kSize - 8)) {
                // Wrapping at 120 leaves 4 pixels on either side. A label 20 high is placed at y
                // 54, on a black band from 52 that is 24 high, so the white text reads over both
                // colours.
                SDL_Rect at{4, (kSize - label->h) / 2, label->w, label->h};
                SDL_Rect band{0, at.y - 2, kSize, label->h + 4};
                SDL_FillRect(surface, &band, SDL_MapRGBA(surface->format, 0, 0, 0, 255));
                SDL_BlitSurface(label, nullptr, surface, &at);
                SDL_FreeSurface(label);
            }
        }
        entry.texture = SDL_CreateTextureFromSurface(_renderer, surface);
        entry.width = kSize;
        entry.height = kSize;
        entry.placeholder = true;
        SDL_FreeSurface(surface);
    }
    _placeholders.emplace(name, entry);
    return entry;
}

}  // namespace Platform::Sdl
