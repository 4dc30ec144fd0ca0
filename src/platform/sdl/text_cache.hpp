#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/ui/alignment.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace Platform::Sdl {

class FontSet;

// Rendered strings as white textures (the renderer colours them), keyed by text, pixel size,
// weight, wrap width and alignment. Entries unused for a while are dropped at EndFrame.
class TextCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    TextCache(SDL_Renderer* renderer, FontSet& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // wrapWidth in pixels, 0 for no wrapping. An empty entry for empty text or a missing font.
    Entry Get(const std::string& utf8, int pixelSize, bool bold, int wrapWidth,
              Alignment alignment);
    void EndFrame();
    std::size_t Size() const { return _entries.size(); }

  private:
    struct Stored {
        Entry entry;
        std::uint64_t lastUsed = 0;
    };
    static constexpr std::uint64_t kKeepFrames = 120;

    SDL_Renderer* _renderer;
    FontSet& _fonts;
    std::unordered_map<std::string, Stored> _entries;
    std::uint64_t _frame = 0;
};

}  // namespace Platform::Sdl
