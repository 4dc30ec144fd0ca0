#include "ui/dialogs/popup.hpp"

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/template.hpp"
#include "engine/ui/text.hpp"
#include "extensions/action_extensions.hpp"

namespace UI {
inline namespace Dialogs {

namespace {

struct PopupResource {
    Platform::Template popup;
};

}  // namespace

Popup* Popup::ShowNew(const std::string& text, unsigned visibleTime,
                      std::function<void()> callback) {
    PopupResource& resource = Platform::Engine::Current().Statics<PopupResource>();
    if (!resource.popup)
        resource.popup = Platform::Template::Named("Popup");

    Platform::Vec2 offset{0, 0};
    for (Popup* shown : Platform::GameObject::FindObjectsOfType<Popup>())
        offset = offset + Platform::Vec2{0, shown->Transform().Size().y + Gap};

    Platform::GameObject* object = resource.popup.Instantiate();
    if (object == nullptr)
        return nullptr;
    Popup* popup = object->GetComponent<Popup>();
    if (popup == nullptr) {
        Platform::GameObject::Destroy(object);
        return nullptr;
    }
    Platform::RectTransform& rect = object->Transform();
    rect.SetAnchoredPosition(rect.AnchoredPosition() - offset);
    popup->Show(text, visibleTime, std::move(callback));
    return popup;
}

void Popup::Show(const std::string& text, unsigned visibleTime, std::function<void()> callback) {
    if (Platform::Text* label = Label.Get())
        label->SetText(text);
    Modal::Show();
    StopRoutine(_expiry);
    _expiry = StartRoutine(Expire(visibleTime, std::move(callback)));
}

Platform::Routine Popup::Expire(unsigned visibleTime, std::function<void()> callback) {
    co_await Platform::Wait::Seconds(visibleTime);
    Extensions::ActionExtensions::SafeInvoke(callback);
    Platform::GameObject::Destroy(&Owner());
}

}  // namespace Dialogs
}  // namespace UI
