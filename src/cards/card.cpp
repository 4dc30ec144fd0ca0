/*
 * Gives a card its identity and pictures, and carries it from pile to pile. A move has three
 * steps: BeginMove settles the slots and the card's stack, MoveRoutine animates if there is time
 * to fill, and EndMove puts the card under its new place. The piles' slots are therefore already
 * up to date while the card is still travelling. The card or its target may be destroyed while a
 * routine is suspended, so both are held through Ref.
 */
#include "cards/card.hpp"

#include "cards/card_faces.hpp"
#include "cards/card_name.hpp"
#include "cards/card_time.hpp"
#include "cards/lift_above_all.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/time.hpp"
#include "engine/ui/image.hpp"

namespace Cards {

std::string Card::Serialize(CardSuit suit, CardRank rank) {
    return CardName::Serialize(suit, rank);
}

// _stack is a plain pointer that would dangle once its pile is destroyed; _stackAlive follows the
// same pile as a component and tells whether _stack may still be used.
CardStackPort* Card::StackPort() const {
    return _stackAlive ? _stack : nullptr;
}

CardStack* Card::Stack() const {
    CardStackPort* port = StackPort();
    return port ? port->AsStack() : nullptr;
}

void Card::SetStack(CardStackPort* stack) {
    _stack = stack;
    _stackAlive = stack ? &stack->StackComponent() : nullptr;
}

void Card::OnCreate() {
    _picture = Owner().GetComponent<Platform::Image>();
}

void Card::OnActivate() {
    // Parse throws CardNameError on a malformed name, so the object must have its card name before
    // it is activated.
    const auto parsed = CardName::Parse(Owner().Name());
    Suit = parsed.suit;
    Rank = parsed.rank;
    // With no faces registered, the sprites stay as they were.
    if (const CardFaces* faces = CardFaces::Current()) {
        _back = faces->GetCardBack();
        _face = faces->GetCard(Suit, Rank);
    }
}

// Uses the sprites fetched on activation, so the picture is only right when this is called after
// it. The flag is kept even without a picture.
void Card::SetIsShown(bool shown) {
    _shown = shown;
    if (_picture)
        _picture->SetSprite(shown ? _face : _back);
}

void Card::SetColor(Platform::Color color) {
    if (_picture)
        _picture->SetColor(color);
}

Platform::Routine Card::MoveTo(CardStackPort& newStack) {
    return _moveTo(newStack, CardTime::Get());
}

Platform::Routine Card::InstantMove(CardStackPort& newStack) {
    return _moveTo(newStack, 0);
}

Platform::GameObject* Card::BeginMove(CardStackPort& newStack) {
    // Read before the lift, which may change the parent: the old pile finds the slot to free by
    // this pointer.
    Platform::GameObject* previous = Owner().Parent();
    // Travel above every pile, from where and as large as the card lies now.
    LiftAboveAll(Owner());
    // Freeing the old slot before reserving the new one lets a card move within a full pile, where
    // its own slot is then the free one.
    if (CardStackPort* old = StackPort())
        old->ReleaseSlot(previous);
    SetStack(&newStack);
    newStack.BeforeCardAdded(*this);
    return newStack.ReserveSlot();
}

void Card::EndMove(Platform::GameObject* target) {
    auto& self = Owner();
    // Without a target the card keeps its present parent, but its rectangle and local transform
    // are still reset.
    if (target)
        self.SetParent(target, false);
    self.Transform().ResetRect();
    self.Transform().ResetLocal();
}

Platform::Routine Card::_moveTo(CardStackPort& newStack, float duration) {
    Platform::Ref<Card> alive(this);
    Platform::Ref<Platform::GameObject> target(BeginMove(newStack));
    // A zero duration skips every wait, which makes the move instant, and keeps MoveRoutine from
    // dividing by zero.
    if (duration > 0 && target) {
        if (Platform::AudioSource* sound = newStack.ArrivalSound())
            sound->Play();
        if (CardTime::Unwatched())
            co_await Platform::Wait::NextFrame();  // lands a frame later, as a move at least does
        else
            co_await MoveRoutine(target->Transform(), duration);
        // The card may have been destroyed during the wait; its members must not be touched then.
        if (!alive)
            co_return;
    }
    EndMove(target.Get());
}

Platform::Routine Card::MoveRoutine(Platform::RectTransform& transform2, float duration) {
    Platform::Ref<Card> alive(this);
    Platform::RectTransform& transform = Owner().Transform();
    const Platform::Vec3 fromPosition = transform.WorldPosition();
    const Platform::Quat fromRotation = transform.WorldRotation();
    const Platform::Vec3 fromScale = transform.LocalScale();
    const Platform::Vec2 fromSize = transform.SizeDelta();
    const Platform::Vec3 toPosition = transform2.WorldPosition();
    const Platform::Quat toRotation = transform2.WorldRotation();
    // The card ends stretched over the target, so it grows or shrinks to the target's drawn
    // size: its rectangle to the target's, its scale to the target's world scale as seen from
    // the card's parent (a hand is scaled up or down as a whole).
    const Platform::Vec2 toSize = transform2.Size();
    const Platform::Vec3 parentScale =
        Owner().Parent() ? Owner().Parent()->Transform().LossyScale() : Platform::Vec3{1, 1, 1};
    const Platform::Vec3 targetScale = transform2.LossyScale();
    // Under a parent scaled by 2, a target of world scale 1 needs a local scale of 0.5. A parent
    // scale of 0 would divide by zero, so the target's scale is used as it is.
    auto ratio = [](float a, float b) { return b == 0 ? a : a / b; };
    const Platform::Vec3 toScale{ratio(targetScale.x, parentScale.x),
                                 ratio(targetScale.y, parentScale.y),
                                 ratio(targetScale.z, parentScale.z)};
    // A card still stretched over its parent (not lifted) keeps its rectangle.
    const bool sized = transform.AnchorMin() == transform.AnchorMax();

    float t = 0;
    while (t <= 1) {
        // Time is added before the first wait, so the card sets off at once. With a duration of
        // 0.25 s and frames of 0.1 s, t runs 0.4, 0.8, 1.2; the last is clamped to 1, so the card
        // ends exactly on the target.
        t += Platform::Time::DeltaTime() / duration;
        const float along = Platform::Clamp01(t);
        transform.SetWorldPosition(Platform::Lerp(fromPosition, toPosition, along));
        transform.SetWorldRotation(Platform::Nlerp(fromRotation, toRotation, along));
        transform.SetLocalScale(Platform::Lerp(fromScale, toScale, along));
        if (sized)
            transform.SetSizeDelta(Platform::Lerp(fromSize, toSize, along));
        co_await Platform::Wait::NextFrame();
        if (!alive)
            co_return;
    }
}

}  // namespace Cards
