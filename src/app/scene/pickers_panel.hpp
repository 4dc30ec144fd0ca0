/*
 * Assembles two modal picture choosers in code and leaves them hidden but reachable. Build makes
 * the common skeleton of each through BuildPicker, adds the dialog component, hands it the
 * template, group and grid through Wire, and last wakes it briefly through Hold. That order
 * matters: the roots stay inactive while references are being set, and Hold is the first step to
 * activate them. The country picker differs by its larger cells with a name line and by a lower
 * viewport that leaves room for the filter.
 */
#pragma once

// The avatar and flag pickers on the 1280 x 720 reference canvas: a dimmed backdrop, a centred
// box with the title, a scrolling grid of picture toggles, the flag filter field and a Close
// button. Both start closed; Escape closes them too. Header only, like the other scene parts.
//
//   App::PickersPanel pickers = App::PickersPanel::Build(lobbyScene.Canvas);
//   UI::AvatarDialog::SetSelected(storedAvatar);
//   UI::AvatarDialog::Instance()->Show();
//
// Sprites::Avatars and Sprites::Countries should be filled before Build; if they are not, the
// toggles are made at the first opening.

#include <string>

#include "core/screens.hpp"
#include "engine/game_object.hpp"
#include "engine/template.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/toggle_group.hpp"
#include "localization/translatable_text.hpp"
#include "ui/avatar_dialog.hpp"
#include "ui/country_dialog.hpp"
#include "ui/dialogs/hide_object_on_escape.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/picture_picker.hpp"
#include "ui/style.hpp"
#include "ui/styled_button.hpp"

namespace App {

// Holds plain pointers into the scene and owns nothing: a copy refers to the same dialogs, and the
// pointers are of use only while the objects under the canvas exist.
class PickersPanel {
  public:
    // The title, viewports and buttons are placed from this size, so changing it moves them all;
    // the fixed offsets in Build and BuildPicker must still fit.
    static constexpr Platform::Vec2 BoxSize{900, 600};
    static constexpr Platform::Vec2 AvatarSize{90, 90};
    // A flag above its country's name.
    static constexpr Platform::Vec2 FlagSize{150, 110};
    static constexpr float FlagNameHeight = 44;  // three lines

    UI::AvatarDialog* Avatars = nullptr;
    UI::CountryDialog* Countries = nullptr;
    Platform::InputField* Filter = nullptr;

    // Builds both pickers, closed, under the canvas, and makes them their types' instances.
    static PickersPanel Build(Platform::GameObject* canvas) {
        PickersPanel built;
        // The viewport is 860 x 430 around y = -30, so it reaches from 185 to -245 in a box whose
        // half height is 300.
        Parts avatars = BuildPicker(canvas, "AvatarDialog", "SelectAvatarLabel", AvatarSize,
                                    {0, -30}, {BoxSize.x - 40, BoxSize.y - 170});
        built.Avatars = avatars.root->AddComponent<UI::AvatarDialog>();
        Wire(*built.Avatars, avatars);

        // The filter field takes 170 to 220 above the box's middle, so this viewport is shorter,
        // 860 x 340 around y = -45, and its top edge lies at 125.
        Parts countries = BuildPicker(canvas, "CountryDialog", "SelectCountryLabel", FlagSize,
                                      {0, -45}, {BoxSize.x - 40, BoxSize.y - 260}, FlagNameHeight);
        auto* fieldObject = Platform::GameObject::Create("FilterInputField", countries.box);
        fieldObject->Transform().SetAnchoredPosition({0, BoxSize.y / 2 - 105});
        fieldObject->Transform().SetSizeDelta({400, 50});
        auto* fieldImage = fieldObject->AddComponent<Platform::Image>();
        fieldImage->SetColor(UI::Style::Field);
        built.Filter = fieldObject->AddComponent<Platform::InputField>();
        built.Filter->SetTargetGraphic(fieldImage);
        // Not translated, since it shows what the player types; the hint below is the program's
        // own text and follows the language.
        Platform::Text* typed = AddText(fieldObject, "Text", "", false);
        typed->SetColor(UI::Style::DarkText);
        built.Filter->SetTextComponent(typed);
        Platform::Text* hint = AddText(fieldObject, "WriteLabel", "Write...", true);
        hint->SetColor(UI::Style::HintText);
        built.Filter->SetPlaceholder(hint);
        built.Filter->SetCharacterLimit(40);
        built.Countries = countries.root->AddComponent<UI::CountryDialog>();
        // Must be set before Hold activates the root, like the references Wire sets.
        built.Countries->FilterInputField = built.Filter;
        Wire(*built.Countries, countries);

        // Held as the instances while they are active for a moment: a closed dialog is not
        // found by a scene search.
        Hold<UI::AvatarDialog>(avatars.root);
        Hold<UI::CountryDialog>(countries.root);
        return built;
    }

    // One picture: a frame, the picture ("Picture"), a check mark shown while chosen and, when
    // nameHeight is not 0, the picture's name below it.
    static Platform::Template ToggleTemplate(const std::string& name, Platform::Vec2 size,
                                             float nameHeight = 0) {
        // The values are captured by copy because the function runs at Instantiate, after
        // ToggleTemplate has returned.
        return Platform::Template(
            [name, size, nameHeight](Platform::GameObject* parent) {
                auto* object = Platform::GameObject::Create(name, parent);
                // Stays inactive on return, so whoever instantiates the template has to activate
                // the copy.
                object->SetActive(false);
                object->Transform().SetSizeDelta(size);
                auto* frame = object->AddComponent<Platform::Image>();
                frame->SetColor(UI::Style::FaintFrame);
                auto* toggle = object->AddComponent<Platform::Toggle>();
                toggle->SetTargetGraphic(frame);
                auto* picture =
                    Platform::GameObject::Create(UI::PicturePicker::PictureImageName, object);
                // Leaves 6 units of frame at each side and gives the name its strip: a flag cell
                // of 150 x 110 with a name height of 44 gets a picture of 138 x 54, raised by 22,
                // while an avatar cell of 90 x 90 gets 78 x 78 in the middle.
                picture->Transform().SetSizeDelta({size.x - 12, size.y - 12 - nameHeight});
                picture->Transform().SetAnchoredPosition({0, nameHeight / 2});
                if (nameHeight > 0) {
                    auto* label =
                        Platform::GameObject::Create(UI::PicturePicker::PictureNameText, object);
                    // For a flag cell this is y = -31, so the name spans -9 to -53: 4 units below
                    // the picture and 2 above the cell's lower edge.
                    label->Transform().SetAnchoredPosition({0, -size.y / 2 + nameHeight / 2 + 2});
                    label->Transform().SetSizeDelta({size.x - 8, nameHeight});
                    auto* text = label->AddComponent<Platform::Text>();
                    text->SetFontSize(UI::Style::Fine);
                    text->SetColor(UI::Style::LightText);
                    text->SetRaycastTarget(false);
                }
                auto* image = picture->AddComponent<Platform::Image>();
                image->SetPreserveAspect(true);
                // The picture, name and mark let taps through to the frame, which is the toggle's
                // target graphic.
                image->SetRaycastTarget(false);
                auto* check = Platform::GameObject::Create("Checkmark", object);
                // Tucks the mark into the upper right corner, 2 units from both edges; made after
                // the picture, it lies over it.
                check->Transform().SetAnchoredPosition({size.x / 2 - 12, size.y / 2 - 12});
                check->Transform().SetSizeDelta({20, 20});
                auto* mark = check->AddComponent<Platform::Image>();
                mark->SetColor(UI::Style::Mark);
                mark->SetRaycastTarget(false);
                // Hands the mark's visibility to the toggle, so nothing else needs to show or hide
                // it.
                toggle->SetGraphic(mark);
                return object;
            },
            name);
    }

  private:
    // Carries the pieces of one skeleton from BuildPicker to Build and Wire. The pointers own
    // nothing, and toggleTemplate may be null.
    struct Parts {
        Platform::GameObject* root = nullptr;
        Platform::GameObject* box = nullptr;
        Platform::GameObject* toggles = nullptr;
        Platform::Toggle* toggleTemplate = nullptr;
        Platform::ToggleGroup* group = nullptr;
    };

    // Builds what both pickers share and returns it still inactive, without a dialog component.
    // `name` also names the toggle template, and titleLabel is a translation key used as the title
    // object's name; viewAt is measured from the box's middle.
    static Parts BuildPicker(Platform::GameObject* canvas, const std::string& name,
                             const std::string& titleLabel, Platform::Vec2 cell,
                             Platform::Vec2 viewAt, Platform::Vec2 viewSize, float nameHeight = 0) {
        Parts parts;
        parts.root = Platform::GameObject::Create(name, canvas);
        // Closed from the start: the dialog's creation waits until its references are set.
        parts.root->SetActive(false);
        parts.root->SetTag(Core::Screens::CustomModalTag);
        parts.root->Transform().ResetRect();
        // Remains a raycast target, unlike the texts, so taps beside the box stop here instead of
        // reaching the screen behind.
        parts.root->AddComponent<Platform::Image>()->SetColor(UI::Style::Shade);
        parts.root->AddComponent<UI::Modal>();
        parts.root->AddComponent<UI::HideObjectOnEscape>();
        parts.group = parts.root->AddComponent<Platform::ToggleGroup>();

        parts.box = Platform::GameObject::Create("Box", parts.root);
        parts.box->Transform().SetSizeDelta(BoxSize);
        parts.box->AddComponent<Platform::Image>()->SetColor(UI::Style::Panel);
        Platform::Text* title = AddText(parts.box, titleLabel, "", true);
        title->Owner().Transform().ResetRect();
        // Stretches the title along the box's top edge: a width delta of 0 means full width, and
        // its 50 units of height lie 10 to 60 below the edge.
        title->Owner().Transform().SetAnchorMin({0, 1});
        title->Owner().Transform().SetAnchorMax({1, 1});
        title->Owner().Transform().SetAnchoredPosition({0, -35});
        title->Owner().Transform().SetSizeDelta({0, 50});

        auto* viewport = Platform::GameObject::Create("Viewport", parts.box);
        viewport->Transform().SetAnchoredPosition(viewAt);
        viewport->Transform().SetSizeDelta(viewSize);
        viewport->AddComponent<Platform::Image>()->SetColor(UI::Style::Clear);
        // Cuts off rows scrolled out of the viewport, which would otherwise run over the title or
        // the filter field.
        viewport->AddComponent<Platform::Mask>();
        parts.toggles = Platform::GameObject::Create("Toggles", viewport);
        // Full width, pinned to the top; the picker sets its height to its rows.
        parts.toggles->Transform().SetAnchorMin({0, 1});
        parts.toggles->Transform().SetAnchorMax({1, 1});
        // With the pivot on the top edge a taller grid grows downwards only. Around a middle
        // pivot, growing from 430 to 830 would push 200 units above the viewport and hide the
        // first rows.
        parts.toggles->Transform().SetPivot({0.5f, 1});
        parts.toggles->Transform().SetAnchoredPosition({0, 0});
        parts.toggles->Transform().SetSizeDelta({0, viewSize.y});
        auto* grid = parts.toggles->AddComponent<Platform::GridLayoutGroup>();
        // With padding and spacing of 10, the 860 units of width have room for eight avatars (8 *
        // 90 + 7 * 10 + 20 = 810) or five flags (810 as well).
        grid->SetCellSize(cell);
        grid->SetSpacing({10, 10});
        grid->SetPadding({10, 10, 10, 10});
        auto* scroll = viewport->AddComponent<Platform::ScrollRect>();
        scroll->SetContent(parts.toggles);
        scroll->SetHorizontal(false);

        // Placed in the box and not in the grid, so that the pattern itself takes no cell among
        // the pictures.
        Platform::GameObject* templateObject =
            ToggleTemplate(name + "Toggle", cell, nameHeight).Instantiate(parts.box);
        parts.toggleTemplate =
            templateObject ? templateObject->GetComponent<Platform::Toggle>() : nullptr;

        auto* close = Platform::GameObject::Create("CloseButton", parts.box);
        close->Transform().SetAnchoredPosition({0, -BoxSize.y / 2 + 45});
        close->Transform().SetSizeDelta({200, 56});
        auto* closeImage = close->AddComponent<Platform::Image>();
        UI::Style::Round(*closeImage, UI::Style::Button);
        auto* closeButton = close->AddComponent<UI::StyledButton>();
        closeButton->SetTargetGraphic(closeImage);
        AddText(close, "CloseLabel", "Close", true)->Owner().Transform().ResetRect();
        // A local copy lets the handler capture the bare pointer; a reference to `parts` would
        // dangle once this method returns. The button lies under this root.
        Platform::GameObject* root = parts.root;
        closeButton->OnClick().Subscribe([root] { root->SetActive(false); });
        return parts;
    }

    // Gives a dialog the pieces its base class works with. Call it before Hold, while the root is
    // still inactive.
    static void Wire(UI::PicturePicker& picker, const Parts& parts) {
        picker.ToggleTemplate = parts.toggleTemplate;
        picker.ToggleGroup = parts.group;
        picker.TogglesParent = parts.toggles;
    }

    // T must be the dialog type already added to `root`. The result of Instance is dropped because
    // only its lookup counts, and that has to happen between the two SetActive calls.
    template <class T>
    static void Hold(Platform::GameObject* root) {
        root->SetActive(true);
        T::Instance();
        root->SetActive(false);
    }

    // Makes a label stretched over its parent; callers that want another place change the
    // rectangle afterwards. With `translated`, the name must be a translation key, since
    // TranslatableText takes its key from the object's name. Taps pass through to the control
    // beneath.
    static Platform::Text* AddText(Platform::GameObject* parent, const std::string& name,
                                   const std::string& text, bool translated) {
        auto* object = Platform::GameObject::Create(name, parent);
        object->Transform().ResetRect();
        auto* label = object->AddComponent<Platform::Text>();
        label->SetText(text);
        label->SetFontSize(UI::Style::Label);
        label->SetRaycastTarget(false);
        if (translated)
            object->AddComponent<Localization::TranslatableText>();
        return label;
    }
};

}  // namespace App
