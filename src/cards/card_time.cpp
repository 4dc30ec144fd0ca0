/*
 * Keeps the card move time and the unwatched flag in the current engine's statics. Card::MoveTo
 * reads the time as a move starts, so a change does not affect moves already running.
 */
#include "cards/card_time.hpp"

#include "engine/engine.hpp"

namespace Cards {

namespace {
struct CardTimeStatics {
    float seconds = CardTime::Default;
    // When set, a timed move waits one frame instead of animating.
    bool unwatched = false;
};

CardTimeStatics& Current() {
    return Platform::Engine::Current().Statics<CardTimeStatics>();
}
}  // namespace

float CardTime::Get() {
    return Current().seconds;
}

// With 0, moves become instant and silent.
void CardTime::Set(float seconds) {
    Current().seconds = seconds;
}

bool CardTime::Unwatched() {
    return Current().unwatched;
}

void CardTime::SetUnwatched(bool unwatched) {
    Current().unwatched = unwatched;
}

}  // namespace Cards
