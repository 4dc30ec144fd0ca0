/*
 * Keeps a pointer to the registered picture source in the current engine's statics, null until one
 * registers.
 */
#include "cards/card_faces.hpp"

#include "engine/engine.hpp"

namespace Cards {

namespace {
struct CardFacesStatics {
    const CardFaces* faces = nullptr;
};
CardFacesStatics& Statics() {
    return Platform::Engine::Current().Statics<CardFacesStatics>();
}
}  // namespace

const CardFaces* CardFaces::Current() {
    return Statics().faces;
}

void CardFaces::Register(const CardFaces* faces) {
    Statics().faces = faces;
}

void CardFaces::Unregister(const CardFaces* faces) {
    // A source that unregisters after another has replaced it must not clear its successor.
    if (Statics().faces == faces)
        Statics().faces = nullptr;
}

}  // namespace Cards
