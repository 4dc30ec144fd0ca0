#pragma once

#include <optional>

#include "utils/singleton_component.hpp"

namespace Core {

// The two user settings several screens share. Each is read from the settings store once and
// then cached.
class Shared : public Utils::SingletonComponent<Shared> {
  public:
    static constexpr const char* PrefsSound = "sound";
    static constexpr const char* PrefsConfirm = "confirm";

    // Sound on (default). Writing it also sets the global audio volume to 1 or 0.
    bool HasSound();
    void SetHasSound(bool value);

    // Ask before leaving a room (off by default).
    bool HasConfirmation();
    void SetHasConfirmation(bool value);

  private:
    std::optional<bool> _hasSound;
    std::optional<bool> _hasConfirmation;
};

}  // namespace Core
