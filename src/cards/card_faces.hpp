#pragma once

#include "cards/card_rank.hpp"
#include "cards/card_suit.hpp"
#include "engine/ui/sprite.hpp"

namespace Cards {

// Where a card finds its pictures. The image registry (in a higher layer) registers itself
// here when it is created, so cards need not know it.
class CardFaces {
  public:
    virtual ~CardFaces() = default;

    virtual Platform::SpriteRef GetCard(CardSuit suit, CardRank rank) const = 0;
    virtual Platform::SpriteRef GetCardBack() const = 0;

    // The registered source of the current engine, or null.
    static const CardFaces* Current();
    static void Register(const CardFaces* faces);
    // Only clears the registration if `faces` is the one registered.
    static void Unregister(const CardFaces* faces);
};

}  // namespace Cards
