/*
 * Builds its toggles by copying a template and keeps toggle and picture paired in _toggles, which
 * the lookups go through. Switching a toggle on runs OnToggleSelected, which closes the dialog,
 * stores the picture in the derived class's Choice and emits the event. On activation ShowSelected
 * brings the toggles in line with that stored choice. A derived class supplies the pictures and
 * the choice, and can adjust the finished toggles in OnTogglesBuilt before the container is sized.
 */
#include "ui/picture_picker.hpp"

#include <algorithm>

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/toggle_group.hpp"
#include "ui/dialogs/modal.hpp"

namespace UI {

namespace {

// Two empty references do not match, so an unset choice selects no toggle. Equal names are enough,
// so the same picture held through another sprite object is still found.
bool SamePicture(const Platform::SpriteRef& a, const Platform::SpriteRef& b) {
    return a && b && (a == b || a->name == b->name);
}

}  // namespace

void PicturePicker::OnCreate() {
    if (ToggleGroup != nullptr)
        ToggleGroup->SetAllowSwitchOff(false);
    BuildToggles();
    if (ToggleTemplate != nullptr)
        ToggleTemplate->Owner().SetActive(false);
}

void PicturePicker::BuildToggles() {
    if (ToggleTemplate == nullptr || TogglesParent == nullptr)
        return;
    for (const Platform::SpriteRef& picture : Pictures()) {
        if (!picture)
            continue;
        Platform::GameObject* copy =
            Platform::GameObject::Instantiate(ToggleTemplate->Owner(), TogglesParent);
        auto* toggle = copy ? copy->GetComponent<Platform::Toggle>() : nullptr;
        if (toggle == nullptr) {
            Platform::Log::Error("The picture toggle template made no toggle");
            return;
        }
        copy->SetName(picture->name);
        Platform::GameObject* holder = copy->FindChild(PictureImageName);
        if (auto* image = (holder ? holder : copy)->GetComponent<Platform::Image>())
            image->SetSprite(picture);
        if (Platform::GameObject* label = copy->FindChild(PictureNameText)) {
            if (auto* text = label->GetComponent<Platform::Text>())
                text->SetText(picture->name);
        }
        // Switched off quietly before it joins the group and gets its handler, so a template that
        // was left on does not count as a choice.
        toggle->SetIsOnWithoutNotify(false);
        toggle->SetGroup(ToggleGroup);
        // Only switching on is handled; the toggle that goes off when another is chosen must not
        // select anything.
        toggle->OnValueChanged().Subscribe([this, toggle](bool isOn) {
            if (isOn)
                OnToggleSelected(toggle);
        });
        copy->SetActive(true);
        _toggles.push_back({toggle, picture});
    }
    if (!_toggles.empty()) {
        // This order matters: OnTogglesBuilt may hide toggles, and FitTogglesParent counts only
        // those whose objects are active.
        OnTogglesBuilt();
        FitTogglesParent();
    }
}

void PicturePicker::OnActivate() {
    if (_toggles.empty())
        BuildToggles();  // the pictures were not configured yet when the dialog was made
    ShowSelected();
}

void PicturePicker::ShowSelected() {
    const Platform::SpriteRef& selected = Choice().selected;
    Platform::Toggle* chosen = nullptr;
    for (const Entry& entry : _toggles) {
        if (SamePicture(entry.picture, selected)) {
            chosen = entry.toggle.Get();
            break;
        }
    }
    // With nothing to keep on, the group would switch its first toggle on by itself at its
    // first frame, and that would count as a choice.
    if (ToggleGroup != nullptr)
        ToggleGroup->SetAllowSwitchOff(chosen == nullptr);
    // Quietly: only the user's tap is a choice.
    if (chosen != nullptr)
        chosen->SetIsOnWithoutNotify(true);
    for (const Entry& entry : _toggles) {
        Platform::Toggle* toggle = entry.toggle.Get();
        if (toggle != nullptr && toggle != chosen && toggle->IsOn())
            toggle->SetIsOnWithoutNotify(false);
    }
}

void PicturePicker::OnToggleSelected(Platform::Toggle* toggle) {
    // The dialog is closed and the choice stored before the event goes out, so handlers that look
    // at either find the new state. A toggle that is not among the entries gives a null picture,
    // which is stored and emitted like any other.
    Hide();
    PickerChoice& choice = Choice();
    choice.selected = PictureOf(toggle);
    if (choice.onSelected.HasSubscribers())
        choice.onSelected.Emit(choice.selected);
}

void PicturePicker::Show() {
    if (auto* modal = Owner().GetComponent<Modal>())
        modal->Show();
    else
        Owner().SetActive(true);
}

void PicturePicker::Hide() {
    Owner().SetActive(false);
}

bool PicturePicker::IsShown() const {
    return Owner().ActiveInHierarchy();
}

std::vector<Platform::Toggle*> PicturePicker::Toggles() const {
    std::vector<Platform::Toggle*> toggles;
    for (const Entry& entry : _toggles) {
        if (Platform::Toggle* toggle = entry.toggle.Get())
            toggles.push_back(toggle);
    }
    return toggles;
}

std::vector<std::string> PicturePicker::ShownNames() const {
    std::vector<std::string> names;
    for (const Entry& entry : _toggles) {
        Platform::Toggle* toggle = entry.toggle.Get();
        // ActiveSelf looks at the toggle's own flag, so the names are also right while the dialog
        // around it is closed.
        if (toggle != nullptr && toggle->Owner().ActiveSelf())
            names.push_back(entry.picture->name);
    }
    return names;
}

Platform::Toggle* PicturePicker::ToggleOf(std::string_view pictureName) const {
    for (const Entry& entry : _toggles) {
        // If two pictures share a name, the first in picture order is returned.
        if (entry.picture->name == pictureName)
            return entry.toggle.Get();
    }
    return nullptr;
}

Platform::SpriteRef PicturePicker::PictureOf(const Platform::Toggle* toggle) const {
    if (toggle == nullptr)
        return nullptr;
    for (const Entry& entry : _toggles) {
        if (entry.toggle.Get() == toggle)
            return entry.picture;
    }
    return nullptr;
}

void PicturePicker::FitTogglesParent() const {
    if (TogglesParent == nullptr)
        return;
    auto* grid = TogglesParent->GetComponent<Platform::GridLayoutGroup>();
    if (grid == nullptr)
        return;
    int shown = 0;
    for (const Entry& entry : _toggles) {
        Platform::Toggle* toggle = entry.toggle.Get();
        if (toggle != nullptr && toggle->Owner().ActiveSelf())
            ++shown;
    }
    // At least one column, which keeps the division below from dividing by zero.
    const int columns = std::max(1, grid->ColumnCount());
    // Rounds up, so a partly filled last row counts: 7 toggles in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = (shown + columns - 1) / columns;
    const auto padding = grid->GetPadding();
    // There is one gap fewer than there are rows, so 3 rows have 2 gaps. The max keeps an empty
    // grid from subtracting one.
    const float height = padding.top + padding.bottom + rows * grid->CellSize().y +
                         std::max(0, rows - 1) * grid->Spacing().y;
    Platform::RectTransform& rect = TogglesParent->Transform();
    Platform::Vec2 size = rect.SizeDelta();
    size.y = height;
    rect.SetSizeDelta(size);
    grid->SetDirty();
}

}  // namespace UI
