#pragma once

#include <functional>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"

namespace Platform {
class GameObject;
}

namespace UI {
inline namespace Dialogs {

// Lets the Escape (Back) key close its panel. Every active one is on the engine's Stack in
// activation order; Escape closes only the top one and then runs OnHide. One Escape press is
// taken by one panel at most, so closing the top panel never lets the next one (or the screen
// behind) react to the same press.
class HideObjectOnEscape : public Platform::Component, public Platform::FrameHandler {
  public:
    std::function<void()> OnHide;

    static const std::vector<Platform::Ref<HideObjectOnEscape>>& Stack();
    static HideObjectOnEscape* Top();

    // Whether Escape went down in this frame and is for the given panel: the panel's own
    // HideObjectOnEscape is the top of the Stack, or, for a panel without one (and for null,
    // the screen behind every panel), the Stack is empty. A true answer takes the press, so
    // it is given once per frame.
    static bool ClaimEscape(const Platform::GameObject* panel);

  protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

  private:
    struct State {
        std::vector<Platform::Ref<HideObjectOnEscape>> stack;
        long long claimedFrame = -1;
    };
    static State& Current();
};

}  // namespace Dialogs
}  // namespace UI
