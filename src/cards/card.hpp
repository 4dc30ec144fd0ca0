#pragma once

#include <string>

#include "cards/card_rank.hpp"
#include "cards/card_stack_port.hpp"
#include "cards/card_suit.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"
#include "engine/ui/sprite.hpp"

namespace Platform {
class Image;
class RectTransform;
}  // namespace Platform

namespace Cards {

// One playing card on the table. Its object's name is its card name ("3-12"), parsed into Suit
// and Rank on activation. The move routines change only where the card lies and its Stack; the
// caller updates the piles' card lists.
class Card : public Platform::Component {
  public:
    CardSuit Suit = CardSuit::Club;
    CardRank Rank = CardRank::Two;

    static std::string Serialize(CardSuit suit, CardRank rank);

    // The pile the card belongs to, or null (also once that pile is destroyed).
    CardStack* Stack() const;
    CardStackPort* StackPort() const;
    void SetStack(CardStackPort* stack);

    // Face (true) or back (false).
    void SetIsShown(bool shown);
    bool IsShown() const { return _shown; }
    // Tints the picture: white normal, grey not playable, yellow selected.
    void SetColor(Platform::Color color);

    // Animated move into newStack, lasting the room's card time.
    Platform::Routine MoveTo(CardStackPort& newStack);
    // The same move at once: no sound, no frame waited; done when the routine returns.
    Platform::Routine InstantMove(CardStackPort& newStack);
    // The move behind both; duration 0 is instant.
    Platform::Routine _moveTo(CardStackPort& newStack, float duration);
    // Interpolates world position, rotation and local scale towards transform2's, as recorded
    // at the start, over duration seconds of frame time.
    Platform::Routine MoveRoutine(Platform::RectTransform& transform2, float duration);

  protected:
    void OnCreate() override;
    void OnActivate() override;

  private:
    Platform::GameObject* BeginMove(CardStackPort& newStack);
    void EndMove(Platform::GameObject* target);

    CardStackPort* _stack = nullptr;
    Platform::Ref<Platform::Component> _stackAlive;
    Platform::Image* _picture = nullptr;
    Platform::SpriteRef _back;
    Platform::SpriteRef _face;
    bool _shown = false;
};

}  // namespace Cards
