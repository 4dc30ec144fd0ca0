/*
 * Marks the places where a dragged card may go and ties a drop to the drag that caused it. While a
 * card moves, Draggable calls LightAll with the pointer's position, and DarkenAll when the drag
 * ends. OnDrop plays nothing itself: it leaves a callback on the dragged card, which Draggable
 * runs at the end of the drag.
 */
#include "cards/droppable.hpp"

#include "cards/card.hpp"
#include "cards/draggable.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"

namespace Cards {

void Droppable::OnDrop(Platform::PointerEventData& data) {
    Platform::GameObject* dropped = data.pointerDrag.Get();
    if (dropped == nullptr || !OnDropCb)
        return;
    Card* card = dropped->GetComponent<Card>();
    Draggable* draggable = dropped->GetComponent<Draggable>();
    if (card == nullptr || draggable == nullptr)
        return;
    // The card may be destroyed between the drop and the end of the drag; the callback then
    // answers false.
    Platform::Ref<Card> alive(card);
    // Copied, so that the callback does not depend on this target still being there when it runs.
    auto onDrop = OnDropCb;
    draggable->OnEndDragCb = [alive, onDrop]() { return alive && onDrop(*alive); };
}

void Droppable::LightAll(Platform::Vec2 world) {
    for (Droppable* target : Platform::GameObject::FindObjectsOfType<Droppable>())
        target->Light(target->Transform().ContainsWorldPoint(world));
}

void Droppable::DarkenAll() {
    for (Droppable* target : Platform::GameObject::FindObjectsOfType<Droppable>())
        target->Darken();
}

void Droppable::Light(bool over) {
    if (!_glow) {
        // Beside the pile, just under it: a pile that lays its children out keeps only cards.
        Platform::GameObject& pile = Owner();
        auto* glow = Platform::GameObject::Create("DropGlow", pile.Parent());
        glow->SetSiblingIndex(pile.GetSiblingIndex());
        glow->AddComponent<Platform::Image>()->SetRaycastTarget(false);
        _glow = glow;
    }
    const Platform::RectTransform& from = Transform();
    Platform::RectTransform& to = _glow->Transform();
    to.SetAnchorMin(from.AnchorMin());
    to.SetAnchorMax(from.AnchorMax());
    to.SetPivot(from.Pivot());
    to.SetAnchoredPosition(from.AnchoredPosition());
    // The margin counts once for each side: a size delta of 90 by 126 becomes 118 by 154.
    to.SetSizeDelta(from.SizeDelta() + Platform::Vec2{2 * GlowMargin, 2 * GlowMargin});
    to.SetLocalRotation(from.LocalRotation());
    _glow->SetActive(true);
    if (auto* image = _glow->GetComponent<Platform::Image>())
        image->SetColor(over ? GlowOverColor : GlowColor);
}

void Droppable::Darken() {
    if (_glow)
        _glow->SetActive(false);
}

// The glow is a sibling of the pile and not its child, so it would stay lit when the pile is
// switched off.
void Droppable::OnDeactivate() {
    Darken();
}

void Droppable::OnDestroyed() {
    // The pile stays after its turn; its glow goes with the target.
    if (_glow)
        Platform::GameObject::Destroy(_glow.Get());
}

}  // namespace Cards
