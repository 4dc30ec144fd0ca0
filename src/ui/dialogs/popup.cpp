/*
 * Makes short notices from a template, puts each in the first free row and destroys it when its
 * time is up.
 */
#include "ui/dialogs/popup.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/template.hpp"
#include "engine/ui/text.hpp"
#include "extensions/action_extensions.hpp"

namespace UI {
inline namespace Dialogs {

namespace {

// Held in the engine's statics, so another engine looks up its own template.
struct PopupResource {
    Platform::Template popup;
};

}  // namespace

Popup* Popup::ShowNew(const std::string& text, unsigned visibleTime,
                      std::function<void()> callback) {
    PopupResource& resource = Platform::Engine::Current().Statics<PopupResource>();
    if (!resource.popup)
        resource.popup = Platform::Template::Named("Popup");

    Platform::GameObject* object = resource.popup.Instantiate();
    if (object == nullptr)
        return nullptr;
    Popup* popup = object->GetComponent<Popup>();
    if (popup == nullptr) {
        Platform::GameObject::Destroy(object);
        return nullptr;
    }
    Platform::RectTransform& rect = object->Transform();
    // The popup still has the template's position here, which FreePlace takes as the top row.
    rect.SetAnchoredPosition(FreePlace(*popup));
    popup->Show(text, visibleTime, std::move(callback));
    return popup;
}

// The highest place of the stack that no shown popup takes: one that went early leaves a gap
// the next fills, rather than the next lying over the one below the gap.
Platform::Vec2 Popup::FreePlace(const Popup& fresh) {
    const Platform::Vec2 top = fresh.Transform().AnchoredPosition();
    const float step = fresh.Transform().Size().y + Gap;
    std::vector<float> taken;
    for (Popup* shown : Platform::GameObject::FindObjectsOfType<Popup>())
        if (shown != &fresh)
            taken.push_back(shown->Transform().AnchoredPosition().y);
    // With a top of -24, a height of 84 and a gap of 10, the rows are -24, -118 and -212. If the
    // first and third are taken, the second is free: its neighbours are exactly 94 away, and the
    // test is strict.
    for (int slot = 0;; ++slot) {
        const float y = top.y - static_cast<float>(slot) * step;
        const bool free = std::none_of(taken.begin(), taken.end(),
                                       [&](float other) { return std::abs(other - y) < step; });
        if (free)
            return {top.x, y};
    }
}

void Popup::Show(const std::string& text, unsigned visibleTime, std::function<void()> callback) {
    if (Platform::Text* label = Label.Get())
        label->SetText(text);
    Modal::Show();
    // Showing again restarts the time; the older routine would otherwise destroy the popup too
    // early.
    StopRoutine(_expiry);
    _expiry = StartRoutine(Expire(visibleTime, std::move(callback)));
}

// The callback is taken by value, so the routine owns it after Show has returned.
Platform::Routine Popup::Expire(unsigned visibleTime, std::function<void()> callback) {
    co_await Platform::Wait::Seconds(visibleTime);
    // Runs before the destruction, so the callback can still use the popup.
    Extensions::ActionExtensions::SafeInvoke(callback);
    Platform::GameObject::Destroy(&Owner());
}

}  // namespace Dialogs
}  // namespace UI
