/*
 * Builds a pile's cards from the room property on activation, hands out places while the pile is
 * in use, and destroys its listed cards on deactivation. _slotFree records which fixed slots are
 * open: ReserveSlot takes the first free one, for a new card as for one moving in, and ReleaseSlot
 * opens it again when a card leaves. A pile without slots puts all its cards under Root.
 */
#include "cards/card_stack.hpp"

#include "cards/card.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/templates.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "net/room.hpp"

namespace Cards {

void CardStack::OnCreate() {
    AudioClip = Owner().GetComponent<Platform::AudioSource>();
    if (auto* background = Owner().GetComponent<Platform::Image>())
        background->SetColor({0, 0, 0, 0});
    Cards.clear();
    // Root is filled in only for a pile without slots; otherwise it may stay null, and ReserveSlot
    // falls back on the pile's own object.
    if (Slots.empty() && Root == nullptr)
        Root = &Owner();
    _slotFree.clear();
}

void CardStack::OnActivate() {
    Net::CallbackComponent::OnActivate();
    // Every slot starts free; the cards created below then take them in order.
    for (Platform::GameObject* slot : Slots)
        _slotFree[slot] = true;

    Net::RoomClient* client = Client();
    const Net::Room* room = client ? client->CurrentRoom() : nullptr;
    if (room == nullptr)
        return;
    auto it = room->properties.find(Owner().Name());
    // A missing property, or one that is not a list of strings, leaves the pile empty.
    if (it == room->properties.end() || it->second.Kind() != Net::ValueKind::StringArray)
        return;
    for (const std::string& name : it->second.AsStrings())
        CreateCard(name);
}

Card* CardStack::CreateCard(const std::string& cardName) {
    Platform::GameObject* slot = ReserveSlot();
    Platform::GameObject* object = Platform::Templates::Instantiate("Card", slot);
    if (object == nullptr)
        return nullptr;
    // The card reads its name on activation, so it must be named while inactive.
    object->SetActive(false);
    object->SetParent(slot, false);
    // Lies as a card moved here does: stretched over its place (a layout may size it anew).
    object->Transform().ResetRect();
    object->Transform().ResetLocal();
    object->SetName(cardName);
    Card* card = object->GetComponent<Card>();
    if (card == nullptr) {
        Platform::Log::Error("The \"Card\" template has no Card component");
        Platform::GameObject::Destroy(object);
        return nullptr;
    }
    // Lets a later move find this pile and give the slot back.
    card->SetStack(this);
    object->SetActive(true);
    // Must follow activation, which fetches the face and back sprites that this call puts on the
    // picture.
    BeforeCardAdded(*card);
    Cards.push_back(card);
    return card;
}

void CardStack::OnDeactivate() {
    if (Text != nullptr)
        Text->SetText("");
    // The list decides what is destroyed, not the object tree, so a card already taken off it is
    // left alone.
    for (Card* card : Cards) {
        if (Platform::Ref<Card>(card))
            Platform::GameObject::Destroy(&card->Owner());
    }
    Cards.clear();
    Net::CallbackComponent::OnDeactivate();
}

Platform::GameObject* CardStack::ReserveSlot() {
    if (Slots.empty())
        return Root;
    for (Platform::GameObject* slot : Slots) {
        auto it = _slotFree.find(slot);
        // A slot missing from the map, such as one added to Slots after activation, counts as free
        // here, though IsSlotFree says false for it.
        if (it == _slotFree.end() || it->second) {
            _slotFree[slot] = false;
            return slot;
        }
    }
    Platform::Log::Error("Pile " + Owner().Name() + " has no free slot left");
    // With all slots taken the card still gets a parent, but nothing is marked, so several cards
    // can share this place.
    return Root ? Root : &Owner();
}

void CardStack::ReleaseSlot(Platform::GameObject* slot) {
    auto it = _slotFree.find(slot);
    // Root is not normally in the map, so a card leaving a pile without slots changes nothing
    // here.
    if (it != _slotFree.end())
        it->second = true;
}

void CardStack::BeforeCardAdded(Card& card) {
    card.SetIsShown(AreCardsShown);
}

bool CardStack::IsSlotFree(Platform::GameObject* slot) const {
    auto it = _slotFree.find(slot);
    return it != _slotFree.end() && it->second;
}

}  // namespace Cards
