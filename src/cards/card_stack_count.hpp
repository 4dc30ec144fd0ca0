#pragma once

#include "engine/component.hpp"

namespace Platform {
class Text;
}

namespace Cards {

// Shows how many active cards lie below its object (nothing for none). The cards are counted
// again only after the tree below changed.
class CardStackCount : public Platform::Component {
  public:
    Platform::Text* CountText = nullptr;

  protected:
    void OnActivate() override;
    void OnAfterFrame() override;
    void OnDeactivate() override;

  private:
    bool _shown = false;
    Platform::Text* _shownOn = nullptr;
    unsigned long long _subtreeVersion = 0;
};

}  // namespace Cards
