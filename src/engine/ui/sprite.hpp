#pragma once

#include <memory>
#include <string>

#include "engine/math.hpp"

namespace Platform {

// A picture by name. The renderer loads the texture and keeps it in `texture`; the engine never
// looks inside. Images hold sprites through SpriteRef; nullptr is "no picture".
struct Sprite {
    std::string name;
    Vec2 pixelSize;
    std::shared_ptr<void> texture;
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace Platform
