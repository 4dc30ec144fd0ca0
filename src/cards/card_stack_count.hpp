#pragma once

#include "engine/component.hpp"

namespace Platform {
class Text;
}

namespace Cards {

// Shows how many active cards lie below its object (nothing for none).
class CardStackCount : public Platform::Component {
  public:
    Platform::Text* CountText = nullptr;

  protected:
    void OnAfterFrame() override;
    void OnDeactivate() override;
};

}  // namespace Cards
