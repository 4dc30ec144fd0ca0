#pragma once

#include <string>

#include "engine/component.hpp"

namespace Platform {
class Text;
}

namespace UI {

// A mark that belongs beside a player's box on the side that faces the table: above the boxes
// at the bottom and the sides, left of the one at the top edge (above it is the window's edge).
// Placed whenever it is shown, since a box moves to its seat after it was made.
class SeatMarker : public Platform::Component {
  public:
    static constexpr float Gap = 4;

    // The mark's sign, which may point at the box: one for above it, one for beside it.
    Platform::Text* Sign = nullptr;
    std::string SignAbove;
    std::string SignBeside;

  protected:
    void OnActivate() override;
};

}  // namespace UI
