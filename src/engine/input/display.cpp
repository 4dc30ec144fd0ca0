/*
 * Reads and writes the screen size held in the current engine's statics, refusing zero, negative
 * or NaN dimensions before storing anything.
 */
#include "engine/input/display.hpp"

#include <stdexcept>

#include "engine/engine.hpp"

namespace Platform {

Vec2 Display::Size() {
    return Engine::Current().Statics<State>().size;
}

void Display::SetSize(float width, float height) {
    if (!(width > 0) || !(height > 0))
        throw std::invalid_argument("screen size must be positive");
    Engine::Current().Statics<State>().size = {width, height};
}

}  // namespace Platform
