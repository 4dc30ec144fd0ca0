#pragma once

#include <string>

#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/ui/text.hpp"
#include "ui/dialogs/modal.hpp"

namespace UI {
inline namespace Dialogs {

// A modal with a title and a content label. The setters return the concrete dialog, so calls
// chain: dialog.SetTitle(t).SetContent(c).Show().
template <class T>
class Dialog : public Modal {
  public:
    Platform::Ref<Platform::Text> TitleText;
    Platform::Ref<Platform::Text> ContentText;

    // An empty text hides its label; a later non-empty one shows it again.
    T& SetTitle(const std::string& title) {
        SetLabel(TitleText.Get(), title);
        return Self();
    }
    T& SetContent(const std::string& content) {
        SetLabel(ContentText.Get(), content);
        return Self();
    }

    // The title goes with the dialog; the content stays until it is set anew.
    void Hide() override {
        if (Platform::Text* title = TitleText.Get())
            title->Owner().SetActive(false);
        Modal::Hide();
    }

    // A fresh copy of this dialog's object (made from the same template), or null.
    T* Clone() const {
        Platform::GameObject* copy = Platform::GameObject::Instantiate(Owner());
        return copy != nullptr ? copy->GetComponent<T>() : nullptr;
    }

  private:
    T& Self() { return static_cast<T&>(*this); }

    static void SetLabel(Platform::Text* label, const std::string& text) {
        if (label == nullptr)
            return;
        label->Owner().SetActive(!text.empty());
        label->SetText(text);
    }
};

}  // namespace Dialogs
}  // namespace UI
