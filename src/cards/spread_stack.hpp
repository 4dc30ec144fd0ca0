#pragma once

#include <vector>

#include "cards/card_stack.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace Cards {

// A pile whose cards lie side by side, none over another, in rows that fit the pile's
// rectangle: every card shows its value and can be tapped. Each card has a place of its own;
// when one arrives or leaves, the places are laid out again for the new number, as large as
// the rectangle allows and never larger than CardSize. Cards keep their order: left to right,
// then the next row down.
class SpreadStack : public CardStack {
  public:
    // A card at full size.
    Platform::Vec2 CardSize{90, 126};
    float Gap = 8;

    struct Place {
        Platform::Vec2 centre;  // from the centre of the rectangle
        Platform::Vec2 size;
    };
    // Where each of count cards lies in a rectangle of size area.
    static std::vector<Place> Arrange(int count, Platform::Vec2 area, Platform::Vec2 cardSize,
                                      float gap);

    Platform::GameObject* ReserveSlot() override;
    void ReleaseSlot(Platform::GameObject* slot) override;

    std::size_t Places() const { return _places.size(); }

  protected:
    void OnDeactivate() override;

  private:
    void LayOut();

    std::vector<Platform::Ref<Platform::GameObject>> _places;
};

}  // namespace Cards
