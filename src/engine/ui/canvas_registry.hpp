#pragma once

#include <vector>

#include "engine/object.hpp"

namespace Platform {

class Canvas;

// Per-engine list of canvases that have been activated. Entries are never removed eagerly
// (nothing here runs while the engine is torn down); readers skip dead and inactive ones.
struct CanvasRegistry {
    std::vector<Ref<Canvas>> canvases;
    long activations = 0;
};

}  // namespace Platform
