/*
 * Assembles the gift dialog's object tree in code and connects it to the UI::GiftDialog component.
 * Build creates an inactive backdrop, puts the box with title, toggle grid and buttons inside it,
 * adds the dialog component last and sets its references. Unlike the chat panel, the tree stays
 * inactive when Build returns, and the dialog's creation runs at its first opening. One toggle
 * template stands for each gift; filling the grid is left to the dialog.
 */
#pragma once

// The gift dialog on the 1280 x 720 reference canvas: a dimmed backdrop that takes the taps
// meant for the table, a centred box with the title, the gift toggles in rows of six and the
// Confirm and Cancel buttons. Header only, like the room scene that includes it.
//
//   App::GiftPanel gifts = App::GiftPanel::Build(roomScene.Canvas);

#include <string>

#include "engine/game_object.hpp"
#include "engine/template.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "localization/translatable_text.hpp"
#include "ui/dialogs/hide_object_on_escape.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/gift_dialog.hpp"
#include "ui/style.hpp"
#include "ui/styled_button.hpp"

namespace App {

// Plain pointers into the tree that Build made; nothing here frees them, and copies share the same
// objects.
class GiftPanel {
  public:
    static constexpr Platform::Vec2 BoxSize{640, 400};
    static constexpr Platform::Vec2 ToggleSize{80, 80};
    static constexpr int Columns = 6;
    // Used both by the grid and by TogglesSize, which comes to 6 * 80 + 5 * 12 = 540 wide and 2 *
    // 80 + 12 = 172 high, inside the 640 x 400 box.
    static constexpr float Spacing = 12;
    // Two rows: the twelve gifts.
    static constexpr Platform::Vec2 TogglesSize{Columns * ToggleSize.x + (Columns - 1) * Spacing,
                                                2 * ToggleSize.y + Spacing};

    UI::GiftDialog* Dialog = nullptr;
    Platform::GameObject* Toggles = nullptr;
    Platform::Button* ConfirmButton = nullptr;
    Platform::Button* CancelButton = nullptr;

    // Builds the dialog, closed, under the canvas and lets the seats' gift buttons open it.
    static GiftPanel Build(Platform::GameObject* canvas) {
        GiftPanel built;
        auto* root = Platform::GameObject::Create("GiftDialog", canvas);
        // Closed from the start: the dialog's creation waits for its first opening, when its
        // references below are set.
        root->SetActive(false);
        root->Transform().ResetRect();
        root->AddComponent<Platform::Image>()->SetColor(UI::Style::Shade);
        root->AddComponent<UI::Modal>();
        root->AddComponent<UI::HideObjectOnEscape>();

        auto* box = Platform::GameObject::Create("Box", root);
        box->Transform().SetSizeDelta(BoxSize);
        box->AddComponent<Platform::Image>()->SetColor(UI::Style::Panel);
        auto* title = AddText(box, "SelectGiftLabel", "Select gift");
        // Moves the 40 high title to y 165, so it covers 145 to 185, just under the box's top edge
        // at 200.
        title->Owner().Transform().SetAnchoredPosition({0, BoxSize.y / 2 - 35});

        built.Toggles = Platform::GameObject::Create("Toggles", box);
        // Centred 15 up, the 172 high grid runs from -71 to 101, between the title's lower edge at
        // 145 and the buttons' upper edge at -127.
        built.Toggles->Transform().SetAnchoredPosition({0, 15});
        built.Toggles->Transform().SetSizeDelta(TogglesSize);
        auto* grid = built.Toggles->AddComponent<Platform::GridLayoutGroup>();
        grid->SetCellSize(ToggleSize);
        grid->SetSpacing({Spacing, Spacing});
        // A thirteenth gift would start a third row. Three rows are 264 high and would reach from
        // 101 down to -163, over the buttons, so more gifts need a taller box or more columns.
        grid->SetConstraint(Platform::GridLayoutGroup::Constraint::FixedColumnCount, Columns);
        grid->SetChildAlignment(Platform::Alignment::UpperCenter);

        // Kept under the box and not under Toggles, so the grid's parent holds no template among
        // the gifts.
        Platform::GameObject* toggleTemplate = ToggleTemplate().Instantiate(box);

        // At 110 left and right of the centre and 180 wide, the two buttons cover 20 to 200 on
        // their sides, with 40 between them.
        built.ConfirmButton =
            AddButton(box, "ConfirmButton", "ConfirmLabel", "Confirm", {-110, -BoxSize.y / 2 + 45});
        built.CancelButton =
            AddButton(box, "CancelButton", "CancelLabel", "Cancel", {110, -BoxSize.y / 2 + 45});

        // The root is still inactive here, so adding the component before its references are set
        // is fine; activating the root earlier would start the dialog with null references.
        built.Dialog = root->AddComponent<UI::GiftDialog>();
        built.Dialog->ToggleTemplate =
            toggleTemplate ? toggleTemplate->GetComponent<Platform::Toggle>() : nullptr;
        built.Dialog->TogglesParent = built.Toggles;
        built.Dialog->ConfirmButton = built.ConfirmButton;
        built.Dialog->CancelButton = built.CancelButton;
        // Comes after the references are set, so an opening through the hook finds a complete
        // dialog.
        UI::GiftDialog::InstallHook();
        return built;
    }

    // One gift: a frame, the picture ("GiftImage") and a check mark shown while chosen.
    static Platform::Template ToggleTemplate() {
        return Platform::Template(
            [](Platform::GameObject* parent) {
                auto* object = Platform::GameObject::Create("GiftToggle", parent);
                // Inactive, so the template itself does not show up in the box.
                object->SetActive(false);
                object->Transform().SetSizeDelta(ToggleSize);
                auto* frame = object->AddComponent<Platform::Image>();
                frame->SetColor(UI::Style::Frame);
                auto* toggle = object->AddComponent<Platform::Toggle>();
                toggle->SetTargetGraphic(frame);
                // The name comes from the dialog's own constant, which keeps the template and the
                // dialog in agreement about it.
                auto* picture = Platform::GameObject::Create(UI::GiftDialog::GiftImageName, object);
                // 80 - 16 = 64 on each side, which leaves 8 of the frame visible all round.
                picture->Transform().SetSizeDelta({ToggleSize.x - 16, ToggleSize.y - 16});
                auto* image = picture->AddComponent<Platform::Image>();
                image->SetPreserveAspect(true);
                // The picture and the check mark ignore the pointer, so a tap on either reaches
                // the frame, the toggle's target graphic.
                image->SetRaycastTarget(false);
                auto* check = Platform::GameObject::Create("Checkmark", object);
                // The centre is at (26, 26) and the mark is 24 wide, so it covers 14 to 38 and
                // stays 2 inside the upper right corner at 40.
                check->Transform().SetAnchoredPosition(
                    {ToggleSize.x / 2 - 14, ToggleSize.y / 2 - 14});
                check->Transform().SetSizeDelta({24, 24});
                auto* mark = check->AddComponent<Platform::Image>();
                mark->SetColor(UI::Style::Mark);
                mark->SetRaycastTarget(false);
                toggle->SetGraphic(mark);
                return object;
            },
            "GiftToggle");
    }

  private:
    // Each text of this dialog is a fixed caption, so translation and upper case are set here
    // without a switch.
    static Platform::Text* AddText(Platform::GameObject* parent, const std::string& name,
                                   const std::string& text) {
        auto* object = Platform::GameObject::Create(name, parent);
        object->Transform().SetSizeDelta({300, 40});
        auto* label = object->AddComponent<Platform::Text>();
        label->SetText(text);
        label->SetRaycastTarget(false);
        object->AddComponent<Localization::TranslatableText>()->IsUpperCase = true;
        return label;
    }

    static Platform::Button* AddButton(Platform::GameObject* parent, const std::string& name,
                                       const std::string& labelName, const std::string& label,
                                       Platform::Vec2 at) {
        auto* object = Platform::GameObject::Create(name, parent);
        object->Transform().SetAnchoredPosition(at);
        object->Transform().SetSizeDelta({180, 56});
        auto* image = object->AddComponent<Platform::Image>();
        UI::Style::Round(*image, UI::Style::Button);
        auto* button = object->AddComponent<UI::StyledButton>();
        button->SetTargetGraphic(image);
        // ResetRect replaces the 300 x 40 size from AddText, which is wider than the 180 wide
        // button.
        AddText(object, labelName, label)->Owner().Transform().ResetRect();
        return button;
    }
};

}  // namespace App
