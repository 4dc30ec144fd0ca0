/*
 * Keeps two settings in optionals that the first read fills from the preferences and each write
 * updates along with them.
 */
#include "core/shared.hpp"

#include "engine/audio/audio.hpp"
#include "utils/prefs_util.hpp"

namespace Core {

bool Shared::HasSound() {
    // Tests whether a value is cached, not whether it is true, so a cached false is returned too.
    if (!_hasSound)
        _hasSound = Utils::PrefsUtil::GetBoolean(PrefsSound, true);
    return *_hasSound;
}

void Shared::SetHasSound(bool value) {
    _hasSound = value;
    Utils::PrefsUtil::SetBoolean(PrefsSound, value);
    Platform::Audio::SetGlobalVolume(value ? 1.0f : 0.0f);
}

bool Shared::HasConfirmation() {
    if (!_hasConfirmation)
        _hasConfirmation = Utils::PrefsUtil::GetBoolean(PrefsConfirm, false);
    return *_hasConfirmation;
}

void Shared::SetHasConfirmation(bool value) {
    _hasConfirmation = value;
    Utils::PrefsUtil::SetBoolean(PrefsConfirm, value);
}

}  // namespace Core
