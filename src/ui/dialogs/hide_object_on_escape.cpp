/*
 * Keeps one stack of active components per engine and grants an Escape press to at most one
 * claimant per frame. Activation pushes and deactivation removes; both go through Current, which
 * first drops entries whose component is gone, so the last entry is a live one.
 */
#include "ui/dialogs/hide_object_on_escape.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/time.hpp"
#include "extensions/action_extensions.hpp"

namespace UI {
inline namespace Dialogs {

HideObjectOnEscape::State& HideObjectOnEscape::Current() {
    State& state = Platform::Engine::Current().Statics<State>();
    std::erase_if(state.stack, [](const auto& entry) { return !entry; });
    return state;
}

const std::vector<Platform::Ref<HideObjectOnEscape>>& HideObjectOnEscape::Stack() {
    return Current().stack;
}

HideObjectOnEscape* HideObjectOnEscape::Top() {
    State& state = Current();
    return state.stack.empty() ? nullptr : state.stack.back().Get();
}

bool HideObjectOnEscape::ClaimEscape(const Platform::GameObject* panel) {
    if (!Platform::Input::GetKeyDown(Platform::Key::Escape))
        return false;
    State& state = Current();
    const long long frame = Platform::Time::FrameCount();
    // Closing the top panel uncovers the next while the key still counts as down; the stored frame
    // number makes that panel's claim fail.
    if (state.claimedFrame == frame)
        return false;
    HideObjectOnEscape* own =
        panel != nullptr ? panel->GetComponent<HideObjectOnEscape>() : nullptr;
    // An inactive component counts as none: own becomes null and matches only an empty stack.
    if (own != nullptr && !own->IsActiveAndEnabled())
        own = nullptr;
    HideObjectOnEscape* top = state.stack.empty() ? nullptr : state.stack.back().Get();
    if (own != top)
        return false;
    state.claimedFrame = frame;
    return true;
}

void HideObjectOnEscape::OnActivate() {
    Current().stack.push_back(this);
}

void HideObjectOnEscape::OnDeactivate() {
    // A panel closed from below the top leaves the others in place.
    auto& stack = Current().stack;
    auto it = std::find_if(stack.rbegin(), stack.rend(),
                           [this](const auto& entry) { return entry.Get() == this; });
    // The reverse iterator's base lies one past its element, hence the step: for the last of three
    // entries this erases begin() + 2.
    if (it != stack.rend())
        stack.erase(std::next(it).base());
}

void HideObjectOnEscape::OnFrame() {
    if (!ClaimEscape(&Owner()))
        return;
    // Copied first, so the callback survives whatever deactivation does to this component.
    auto onHide = OnHide;
    Owner().SetActive(false);
    Extensions::ActionExtensions::SafeInvoke(onHide);
}

}  // namespace Dialogs
}  // namespace UI
