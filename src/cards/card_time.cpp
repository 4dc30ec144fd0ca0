#include "cards/card_time.hpp"

#include "engine/engine.hpp"

namespace Cards {

namespace {
struct CardTimeStatics {
    float seconds = CardTime::Default;
};
}  // namespace

float CardTime::Get() {
    return Platform::Engine::Current().Statics<CardTimeStatics>().seconds;
}

void CardTime::Set(float seconds) {
    Platform::Engine::Current().Statics<CardTimeStatics>().seconds = seconds;
}

}  // namespace Cards
