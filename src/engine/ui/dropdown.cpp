/*
 * Keeps a clamped choice among text options and builds a temporary list of rows on the root canvas
 * when opened. A tap on the control toggles the list; a row's action sets the value and then hides
 * the list, while the blocker's action just hides it. Value changes go through Assign, which
 * updates the caption before it notifies.
 */
#include "engine/ui/dropdown.hpp"

#include <algorithm>

#include "engine/input/display.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown_item.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/tree_access.hpp"

namespace Platform {

void Dropdown::SetOptions(std::vector<std::string> options) {
    _options = std::move(options);
    // Clamps the old choice to the new options: with value 4, going from five options to three
    // gives 2 and raises the event.
    Assign(_value, true);
    RefreshCaption();
}

void Dropdown::SetValue(int value) {
    Assign(value, true);
}
void Dropdown::SetValueWithoutNotify(int value) {
    Assign(value, false);
}

void Dropdown::Assign(int value, bool notify) {
    // With no options last is 0, which keeps the clamp bounds in order and makes the value 0.
    int last = std::max(0, static_cast<int>(_options.size()) - 1);
    value = std::clamp(value, 0, last);
    bool changed = value != _value;
    _value = value;
    // Refreshed even for an unchanged value, and before the event, so listeners find value and
    // caption already in step.
    RefreshCaption();
    if (changed && notify)
        _onValueChanged.Emit(_value);
}

void Dropdown::SetCaptionText(Text* caption) {
    _caption = caption;
    RefreshCaption();
}

void Dropdown::RefreshCaption() {
    Text* caption = _caption.Get();
    if (!caption)
        return;
    // The value is 0 when there are no options, so the empty case must be caught before indexing.
    caption->SetText(_options.empty() ? std::string() : _options[_value]);
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    if (IsExpanded() || _options.empty())
        return;
    Canvas* root = Canvas::RootOf(Owner());
    if (!root)
        return;
    GameObject& canvas = root->Owner();

    // The blocker covers the whole canvas below the list; tapping it closes the list.
    GameObject* blocker = GameObject::Create("Blocker", &canvas);
    blocker->Transform().ResetRect();
    // Alpha 0 makes it invisible, while the image still gives taps something to hit.
    blocker->AddComponent<Image>()->SetColor({0, 0, 0, 0});
    blocker->AddComponent<DropdownItem>()->SetAction([this] { Hide(); });
    _blocker = blocker;

    // The list hangs below the dropdown, as wide as it, one row per option.
    RectTransform& self = Transform();
    RectTransform::Rect r = self.LocalRect();
    Vec3 topLeft = self.LocalToWorld({r.x, r.y, 0});  // the list's top: the dropdown's bottom
    Vec3 topRight = self.LocalToWorld({r.x + r.width, r.y, 0});
    // The corners pass through world space because the dropdown and the canvas may differ in
    // scale; the width comes out in canvas units.
    Vec3 localTopLeft = canvas.Transform().WorldToLocal(topLeft);
    float width = canvas.Transform().WorldToLocal(topRight).x - localTopLeft.x;

    GameObject* list = GameObject::Create("Dropdown List", &canvas);
    RectTransform& lt = list->Transform();
    // With the pivot at its top left, the list extends right and down from that corner.
    lt.SetPivot({0, 1});
    lt.SetSizeDelta({width, _itemHeight * static_cast<float>(_options.size())});
    lt.SetLocalPosition({localTopLeft.x, localTopLeft.y, 0});
    list->AddComponent<Image>();
    _list = list;

    for (size_t i = 0; i < _options.size(); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i), list);
        RectTransform& it = item->Transform();
        it.SetAnchorMin({0, 1});
        it.SetAnchorMax({1, 1});
        it.SetPivot({0.5f, 1});
        // The anchors span the list's top edge, so a width delta of 0 makes the row as wide as the
        // list. At height 40, row 2 sits at -80.
        it.SetSizeDelta({0, _itemHeight});
        it.SetAnchoredPosition({0, -_itemHeight * static_cast<float>(i)});
        item->AddComponent<Image>();
        // Captured by value, as the action runs after the loop has ended.
        int index = static_cast<int>(i);
        item->AddComponent<DropdownItem>()->SetAction([this, index] {
            SetValue(index);
            Hide();
        });
        GameObject* label = GameObject::Create("Item Label", item);
        label->Transform().ResetRect();
        Text* text = label->AddComponent<Text>();
        text->SetText(_options[i]);
        // Leaves the tap to the row's image beneath the label.
        text->SetRaycastTarget(false);
    }
}

void Dropdown::Hide() {
    GameObject::Destroy(_list.Get());
    GameObject::Destroy(_blocker.Get());
    // Cleared here so that IsExpanded turns false at once, whenever the objects themselves go
    // away.
    _list = nullptr;
    _blocker = nullptr;
}

void Dropdown::OnDeactivate() {
    Selectable::OnDeactivate();
    // The list and blocker hang from the root canvas, not from the dropdown, so deactivating it
    // would not take them along.
    if (_list || _blocker)
        Hide();
}

}  // namespace Platform
