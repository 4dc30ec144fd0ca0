#pragma once

#include <map>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace Platform::Sdl {

// Pictures scaled once to the size they are drawn at, for SDL's software renderer: it would
// otherwise stretch each card and the cloth anew in every frame, its most costly work. Only for
// textures that live as long as the renderer (sprites), since entries are found by pointer.
class ScaledTextures {
  public:
    explicit ScaledTextures(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~ScaledTextures();
    ScaledTextures(const ScaledTextures&) = delete;
    ScaledTextures& operator=(const ScaledTextures&) = delete;

    // The source drawn into a width x height texture (null when that cannot be made).
    SDL_Texture* Get(SDL_Texture* source, int width, int height);
    // Drops what was not drawn for a while (a window resized, a hand fanned anew).
    void EndFrame();

  private:
    static constexpr long long kKeepFrames = 600;
    struct Entry {
        SDL_Texture* texture = nullptr;
        long long lastUsed = 0;
    };

    SDL_Renderer* _renderer;
    std::map<std::tuple<SDL_Texture*, int, int>, Entry> _entries;
    long long _frame = 0;
};

}  // namespace Platform::Sdl
