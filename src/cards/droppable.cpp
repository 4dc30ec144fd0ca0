#include "cards/droppable.hpp"

#include "cards/card.hpp"
#include "cards/draggable.hpp"
#include "engine/game_object.hpp"

namespace Cards {

void Droppable::OnDrop(Platform::PointerEventData& data) {
    Platform::GameObject* dropped = data.pointerDrag.Get();
    if (dropped == nullptr || !OnDropCb)
        return;
    Card* card = dropped->GetComponent<Card>();
    Draggable* draggable = dropped->GetComponent<Draggable>();
    if (card == nullptr || draggable == nullptr)
        return;
    Platform::Ref<Card> alive(card);
    auto onDrop = OnDropCb;
    draggable->OnEndDragCb = [alive, onDrop]() { return alive && onDrop(*alive); };
}

}  // namespace Cards
