#pragma once

#include <string>

#include "engine/component.hpp"

namespace Platform {
class GameObject;
class Text;
}  // namespace Platform

namespace Cards {

// Shows how many active cards lie below its object (nothing for none). The cards are counted
// again only after the tree below changed.
class CardStackCount : public Platform::Component, public Platform::AfterFrameHandler {
  public:
    Platform::Text* CountText = nullptr;
    // Optional: what the count is drawn on, shown only while there is a count.
    Platform::GameObject* Badge = nullptr;

  protected:
    void OnActivate() override;
    void OnAfterFrame() override;
    void OnDeactivate() override;

  private:
    void Show(const std::string& count);

    bool _shown = false;
    Platform::Text* _shownOn = nullptr;
    unsigned long long _subtreeVersion = 0;
};

}  // namespace Cards
