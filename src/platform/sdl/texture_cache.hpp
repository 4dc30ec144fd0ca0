#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace Platform {
struct Sprite;
}

namespace Platform::Sdl {

class FontSet;

// Sprite textures of one renderer. A sprite is found by its file (SpriteSource) or, with no key,
// by its name among the pictures made known with AddName. A picture that cannot be loaded is
// drawn as a magenta and grey checker with its name, and logged once.
class TextureCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool placeholder = false;
    };

    TextureCache(SDL_Renderer* renderer, FontSet& fonts);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Lets sprites with no key (made by name elsewhere) find their picture.
    void AddName(const std::string& name, std::filesystem::path file);

    Entry Get(const Sprite& sprite);
    std::size_t Size() const { return _byFile.size() + _placeholders.size(); }

  private:
    Entry Load(const std::filesystem::path& file, const std::string& name);
    Entry Placeholder(const std::string& name);

    SDL_Renderer* _renderer;
    FontSet& _fonts;
    std::unordered_map<std::string, std::filesystem::path> _names;
    std::unordered_map<std::string, Entry> _byFile;
    std::unordered_map<std::string, Entry> _placeholders;
};

}  // namespace Platform::Sdl
