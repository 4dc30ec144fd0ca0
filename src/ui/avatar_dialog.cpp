/*
 * Keeps the chosen avatar and its event in one record held by the engine, which the static
 * accessors and the picker base share.
 */
#include "ui/avatar_dialog.hpp"

#include "core/sprites.hpp"
#include "engine/engine.hpp"

namespace UI {

Platform::SpriteRef AvatarDialog::Selected() {
    return Platform::Engine::Current().Statics<Statics>().selected;
}

void AvatarDialog::SetSelected(Platform::SpriteRef avatar) {
    Platform::Engine::Current().Statics<Statics>().selected = std::move(avatar);
}

Platform::Event<Platform::SpriteRef>& AvatarDialog::OnSelected() {
    return Platform::Engine::Current().Statics<Statics>().onSelected;
}

std::vector<Platform::SpriteRef> AvatarDialog::Pictures() const {
    Core::Sprites* sprites = Core::Sprites::Instance();
    return sprites != nullptr ? sprites->Avatars : std::vector<Platform::SpriteRef>{};
}

// Goes through the dialog's own engine, so it meets the static accessors' record while that engine
// is the current one.
PickerChoice& AvatarDialog::Choice() const {
    return GetEngine().Statics<Statics>();
}

}  // namespace UI
