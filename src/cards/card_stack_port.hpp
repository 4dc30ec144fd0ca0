#pragma once

namespace Platform {
class AudioSource;
class Component;
class GameObject;
}  // namespace Platform

namespace Cards {

class Card;
class CardStack;

// What a card needs of the pile it moves into or out of. CardStack implements it:
//
//   class CardStack : public Net::CallbackComponent, public CardStackPort {
//       Platform::GameObject* ReserveSlot() override;          // virtual in the pile family
//       void ReleaseSlot(Platform::GameObject* slot) override;
//       void BeforeCardAdded(Card& card) override;              // card.SetIsShown(AreCardsShown)
//       bool ShowsCards() const override { return AreCardsShown; }
//       Platform::AudioSource* ArrivalSound() const override { return AudioClip; }
//       Platform::Component& StackComponent() override { return *this; }
//       CardStack* AsStack() override { return this; }
//   };
class CardStackPort {
  public:
    virtual ~CardStackPort() = default;

    // The place where the next card goes (a fixed slot, or the pile's root); marks it taken.
    virtual Platform::GameObject* ReserveSlot() = 0;
    // Gives back the place a card leaves.
    virtual void ReleaseSlot(Platform::GameObject* slot) = 0;
    // Prepares a card entering the pile: shows its face or its back.
    virtual void BeforeCardAdded(Card& card) = 0;
    // Whether cards in this pile show their face.
    virtual bool ShowsCards() const = 0;
    // Played when a card arrives with an animation; may be null.
    virtual Platform::AudioSource* ArrivalSound() const = 0;
    // The pile as a scene component (its liveness, its object).
    virtual Platform::Component& StackComponent() = 0;
    virtual CardStack* AsStack() = 0;
};

}  // namespace Cards
