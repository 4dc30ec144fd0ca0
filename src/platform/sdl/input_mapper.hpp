#pragma once

#include <optional>

#include "engine/input/key.hpp"
#include "engine/math.hpp"

union SDL_Event;

namespace Platform::Sdl {

// Turns SDL's events into the current engine's injected input: mouse and touch (one finger acts
// as the pointer) in screen pixels with the origin lower left, the keys the program knows
// (the Android back key counts as Escape) and typed text.
class InputMapper {
  public:
    // pixelSize: the drawable size; pixelsPerPoint: from window points to pixels.
    void SetGeometry(Vec2 pixelSize, Vec2 pixelsPerPoint) {
        _pixels = pixelSize;
        _scale = pixelsPerPoint;
    }

    // Injects what the event means; returns whether it was input for the engine.
    bool Handle(const SDL_Event& event);

    static std::optional<Key> MapKey(int sdlKeycode);

  private:
    Vec2 FromPoints(float x, float y) const;

    Vec2 _pixels{1280, 720};
    Vec2 _scale{1, 1};
    std::optional<long long> _finger;  // the finger that drives the pointer
};

}  // namespace Platform::Sdl
