/*
 * Builds the object trees of the dialog resources in code and registers a builder under each name.
 * Small helpers make the shared pieces, and the Make functions combine them and store the labels
 * and buttons in the dialog component's fields. The component sits on the root, so the object a
 * template returns can be asked for it directly.
 */
#include "ui/dialogs/register_dialog_templates.hpp"

#include <string>

#include "engine/game_object.hpp"
#include "engine/templates.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/translatable_text.hpp"
#include "ui/dialogs/alert_dialog.hpp"
#include "ui/dialogs/confirm_dialog.hpp"
#include "ui/dialogs/hide_object_on_escape.hpp"
#include "ui/dialogs/loading_panel.hpp"
#include "ui/dialogs/material_button.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/spinner.hpp"
#include "ui/style.hpp"

namespace UI {
inline namespace Dialogs {

namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::Vec2;

GameObject* Rect(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject* object = GameObject::Create(name, parent);
    object->Transform().SetAnchoredPosition(position);
    object->Transform().SetSizeDelta(size);
    return object;
}

Platform::Text* Label(const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                      int fontSize, bool bold = false) {
    auto* text = Rect(name, parent, position, size)->AddComponent<Platform::Text>();
    text->SetFontSize(fontSize);
    text->SetBold(bold);
    text->SetColor(Style::LightText);
    // Taps pass through the text to the button or shade behind it.
    text->SetRaycastTarget(false);
    return text;
}

// A root that covers the screen and swallows taps below the panel on it, built inactive.
GameObject* Shade(const std::string& name, GameObject* parent) {
    GameObject* root = GameObject::Create(name, parent);
    // Switched off before any component is added, so that a later one, such as HideObjectOnEscape,
    // does not become active while the dialog is still being built.
    root->SetActive(false);
    root->Transform().ResetRect();
    root->AddComponent<Platform::Image>()->SetColor(Style::Shade);
    return root;
}

GameObject* Panel(GameObject* root, Vec2 size) {
    GameObject* panel = Rect("Panel", root, {0, 0}, size);
    Style::Round(*panel->AddComponent<Platform::Image>(), Style::Panel);
    return panel;
}

// A button whose label translates itself from its name ("<Key>Label"), in capitals.
MaterialButton* Button(const std::string& name, const std::string& key, GameObject* parent,
                       Vec2 position, Platform::Text** labelOut = nullptr) {
    GameObject* object = Rect(name, parent, position, {260, 72});
    auto* image = object->AddComponent<Platform::Image>();
    Style::Round(*image, Style::Accent);
    auto* button = object->AddComponent<MaterialButton>();
    button->SetColors(Style::ControlStates());
    button->ButtonImage = image;
    Platform::Text* text = Label(key + "Label", object, {0, 0}, {260, 72}, Style::Body, true);
    // The place and size given to Label are provisional; ResetRect, which also makes a shade cover
    // the screen, replaces them.
    text->Owner().Transform().ResetRect();
    text->Owner().AddComponent<Localization::TranslatableText>()->IsUpperCase = true;
    button->ButtonText = text;
    button->TextNormalColor = Style::DarkText;
    // Label made the text light. The field alone would take effect only at the button's next state
    // transition, so the colour is also set directly.
    text->SetColor(button->TextNormalColor);
    if (labelOut != nullptr)
        *labelOut = text;
    return button;
}

// Places are measured from the centre of the 720 x 420 panel. The title spans 110 to 170 and the
// content -65 to 105 in height, which leaves room for buttons at -140, whose top edge is at -104.
// A change to one of these sizes has to keep the others clear.
template <class D>
void TitleAndContent(D* dialog, GameObject* panel) {
    dialog->TitleText = Label("Title", panel, {0, 140}, {660, 60}, Style::Title, true);
    dialog->ContentText = Label("Content", panel, {0, 20}, {660, 170}, Style::Body);
}

GameObject* MakeAlertDialog(GameObject* parent) {
    GameObject* root = Shade("AlertDialog", parent);
    GameObject* panel = Panel(root, {720, 420});
    // Belongs on the root, beside the dialog: ClaimEscape looks for it on the panel's own object,
    // and its OnFrame switches that same object off.
    root->AddComponent<HideObjectOnEscape>();
    auto* dialog = root->AddComponent<AlertDialog>();
    TitleAndContent(dialog, panel);
    dialog->CloseButton = Button("CloseButton", "Close", panel, {0, -140});
    return root;
}

GameObject* MakeConfirmDialog(GameObject* parent) {
    GameObject* root = Shade("ConfirmDialog", parent);
    GameObject* panel = Panel(root, {720, 420});
    root->AddComponent<HideObjectOnEscape>();
    auto* dialog = root->AddComponent<ConfirmDialog>();
    TitleAndContent(dialog, panel);
    // Buttons are 260 wide, so centres at -160 and 160 leave 60 units between them.
    dialog->CancelButton = Button("CancelButton", "Cancel", panel, {-160, -140});
    Platform::Text* confirmLabel = nullptr;
    dialog->ConfirmButton = Button("ConfirmButton", "Confirm", panel, {160, -140}, &confirmLabel);
    // The confirm label is kept as well as the button, so that its text can be reached through the
    // dialog.
    dialog->ConfirmText = confirmLabel;
    return root;
}

GameObject* MakeLoadingPanel(GameObject* parent) {
    GameObject* root = Shade("LoadingPanel", parent);
    GameObject* panel = Panel(root, {560, 320});
    // Added before LoadingPanel, whose OnCreate looks for it on the same object to set OnHide.
    root->AddComponent<HideObjectOnEscape>();
    auto* loading = root->AddComponent<LoadingPanel>();
    GameObject* wheel = Rect("Spinner", panel, {0, 80}, {90, 90});
    auto* ring = wheel->AddComponent<Platform::Image>();
    // The Spinner moves the fill amount, which shows only on an image of the Filled type.
    ring->SetType(Platform::Image::Type::Filled);
    ring->SetColor(Style::Accent);
    ring->SetRaycastTarget(false);
    wheel->AddComponent<Spinner>()->Time = 1.2f;
    loading->MessageText = Label("Message", panel, {0, -10}, {520, 70}, Style::Body);
    loading->CancelButton = Button("CancelButton", "Cancel", panel, {0, -105});
    return root;
}

GameObject* MakePopup(GameObject* parent) {
    GameObject* root = GameObject::Create("Popup", parent);
    root->SetActive(false);
    Platform::RectTransform& rect = root->Transform();
    // With anchors and pivot all at the top centre, a y of -24 puts the popup's upper edge 24
    // units below the top of its parent, and further popups go down from there.
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, -24});
    rect.SetSizeDelta({640, 84});
    auto* background = root->AddComponent<Platform::Image>();
    Style::Round(*background, Style::Badge);
    // A popup has no shade, and its background lets taps through, so the screen behind a notice
    // stays usable.
    background->SetRaycastTarget(false);
    auto* popup = root->AddComponent<Popup>();
    // Across the 640 units the label spans -310 to 170 and the action button 180 to 310, so they
    // stay 10 apart.
    popup->Label = Label("Label", root, {-70, 0}, {480, 72}, Style::Body);
    GameObject* action = Rect("Button", root, {245, 0}, {130, 60});
    action->SetActive(false);  // only a popup that offers an action shows it
    Style::Round(*action->AddComponent<Platform::Image>(), Style::Accent);
    popup->Button = action->AddComponent<Platform::Button>();
    popup->ButtonText = Label("ButtonText", action, {0, 0}, {130, 60}, Style::Label, true);
    return root;
}

}  // namespace

// Has to run before the first dialog or popup is requested. The names must match those that
// DialogTemplates and Popup::ShowNew ask for.
void RegisterDialogTemplates() {
    Platform::Templates::Register("AlertDialog", MakeAlertDialog);
    Platform::Templates::Register("ConfirmDialog", MakeConfirmDialog);
    Platform::Templates::Register("LoadingPanel", MakeLoadingPanel);
    Platform::Templates::Register("Popup", MakePopup);
}

}  // namespace Dialogs
}  // namespace UI
