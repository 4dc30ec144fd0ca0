#pragma once

#include <map>
#include <vector>

#include "cards/card_stack_port.hpp"
#include "engine/object.hpp"
#include "net/callback_component.hpp"

namespace Platform {
class AudioSource;
class GameObject;
class Text;
}  // namespace Platform

namespace Cards {

class Card;

// A place where cards lie: deck, board, hand, team pile. On activation it builds its cards from
// the room property named like its object (through the "Card" template); on deactivation it
// destroys them. It never moves cards itself: the move routines call ReserveSlot/ReleaseSlot/
// BeforeCardAdded, and the state that moves a card updates both Cards lists.
class CardStack : public Net::CallbackComponent, public CardStackPort {
  public:
    // Cards added to this pile show their face (true) or their back.
    bool AreCardsShown = false;
    // Where cards go when the pile has no slots (defaults to the pile's own object).
    Platform::GameObject* Root = nullptr;
    // Fixed places for single cards, in the order they are taken; may be empty.
    std::vector<Platform::GameObject*> Slots;
    // Optional label shown with the pile; cleared on deactivation.
    Platform::Text* Text = nullptr;
    // Played when a card arrives with an animation (the sound source on the pile's object).
    Platform::AudioSource* AudioClip = nullptr;
    // The pile in order; this is what the pile property records.
    std::vector<Card*> Cards;

    Platform::GameObject* ReserveSlot() override;
    void ReleaseSlot(Platform::GameObject* slot) override;
    void BeforeCardAdded(Card& card) override;

    bool ShowsCards() const override { return AreCardsShown; }
    Platform::AudioSource* ArrivalSound() const override { return AudioClip; }
    Platform::Component& StackComponent() override { return *this; }
    CardStack* AsStack() override { return this; }

    // Whether a fixed slot is free (false for unknown objects).
    bool IsSlotFree(Platform::GameObject* slot) const;

    // Builds one card named cardName under the next slot, as activation does, at the end of
    // Cards.
    Card* CreateCard(const std::string& cardName);

  protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

  private:
    std::map<Platform::GameObject*, bool> _slotFree;
};

}  // namespace Cards
