/*
 * Provides one reusable confirm dialog per engine. ShowNew takes the dialog from the engine's slot
 * or has Make build it, from a template if there is one and otherwise piece by piece, then fills
 * in the texts and the action and activates it. The buttons are wired once in OnCreate, so later
 * questions only swap the stored action. Both buttons end in Close, which hides the dialog and
 * forgets that action.
 */
#include "ui/confirm_dialog.hpp"

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/templates.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace UI {

namespace {

// Holds the engine's one dialog by reference; when it yields null, ShowNew makes a new one.
struct Slot {
    Platform::Ref<ConfirmDialog> dialog;
};

Platform::Button* MakeButton(const std::string& name, Platform::GameObject* parent,
                             Platform::Vec2 at, Platform::Text** label) {
    auto* object = Platform::GameObject::Create(name, parent);
    object->Transform().SetAnchoredPosition(at);
    object->Transform().SetSizeDelta({200, 60});
    auto* image = object->AddComponent<Platform::Image>();
    auto* button = object->AddComponent<Platform::Button>();
    button->SetTargetGraphic(image);
    auto* text = Platform::GameObject::Create("Text", object)->AddComponent<Platform::Text>();
    text->Owner().Transform().ResetRect();
    // The label lies over the button's image and must not catch the clicks meant for it.
    text->SetRaycastTarget(false);
    if (label != nullptr)
        *label = text;
    return button;
}

}  // namespace

ConfirmDialog* ConfirmDialog::Existing() {
    return Platform::Engine::Current().Statics<Slot>().dialog.Get();
}

ConfirmDialog& ConfirmDialog::Make() {
    Platform::GameObject* root = nullptr;
    if (Platform::Templates::Has("ConfirmDialog"))
        root = Platform::Templates::Instantiate("ConfirmDialog");
    ConfirmDialog* dialog = root ? root->GetComponent<ConfirmDialog>() : nullptr;
    if (dialog == nullptr) {
        root = Platform::GameObject::Create("ConfirmDialog");
        // OnCreate subscribes only to buttons that are already set, so the root stays inactive
        // until the fields below are filled.
        root->SetActive(false);
        auto* canvas = root->AddComponent<Platform::Canvas>();
        // A high sorting order draws the dialog over canvases with lower ones.
        canvas->SetSortingOrder(1000);
        auto* panel = Platform::GameObject::Create("Panel", root);
        panel->Transform().SetSizeDelta({600, 300});
        panel->AddComponent<Platform::Image>();
        auto* content = Platform::GameObject::Create("Content", panel);
        content->Transform().SetAnchoredPosition({0, 60});
        content->Transform().SetSizeDelta({560, 120});
        dialog = root->AddComponent<ConfirmDialog>();
        dialog->ContentText = content->AddComponent<Platform::Text>();
        dialog->ConfirmButton =
            MakeButton("ConfirmButton", panel, {140, -90}, &dialog->ConfirmLabel);
        Platform::Text* cancelLabel = nullptr;
        dialog->CancelButton = MakeButton("CancelButton", panel, {-140, -90}, &cancelLabel);
        cancelLabel->SetText("CANCEL");
    }
    // The slot keeps pointing at this dialog, so it has to outlive the screen it was first shown
    // on.
    root->SetSurvivesScreenChange(true);
    root->SetActive(true);
    Platform::Engine::Current().Statics<Slot>().dialog = dialog;
    return *dialog;
}

void ConfirmDialog::OnCreate() {
    if (ConfirmButton != nullptr) {
        ConfirmButton->OnClick().Subscribe([this] {
            // Close clears _onConfirm, so the action is copied first. It runs after Close because
            // it may call ShowNew, and closing afterwards would hide that new question.
            auto action = _onConfirm;
            Close();
            if (action)
                action();
        });
    }
    if (CancelButton != nullptr)
        CancelButton->OnClick().Subscribe([this] { Close(); });
}

ConfirmDialog& ConfirmDialog::ShowNew(const std::string& content, const std::string& confirmLabel,
                                      std::function<void()> onConfirm) {
    ConfirmDialog* dialog = Existing();
    if (dialog == nullptr)
        dialog = &Make();
    if (dialog->ContentText != nullptr)
        dialog->ContentText->SetText(content);
    if (dialog->ConfirmLabel != nullptr)
        dialog->ConfirmLabel->SetText(confirmLabel);
    // A question asked while another is still shown replaces its text and action; the earlier
    // action never runs.
    dialog->_onConfirm = std::move(onConfirm);
    dialog->Owner().SetActive(true);
    return *dialog;
}

bool ConfirmDialog::IsShown() const {
    return Owner().ActiveInHierarchy();
}

void ConfirmDialog::Close() {
    // Dropping the action also releases whatever it captured.
    _onConfirm = nullptr;
    Owner().SetActive(false);
}

}  // namespace UI
