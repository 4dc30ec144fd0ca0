#pragma once

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "localization/i_translatable.hpp"

namespace Platform {
class Dropdown;
}

namespace Localization {

// A drop-down whose option texts are key names: its caption shows the chosen key's text in the
// current language, while the options themselves stay key names.
class TranslatableDropdown : public Platform::Component, public ITranslatable {
  public:
    void UpdateTranslation() override;

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

  private:
    void OnValueChanged(int index);

    Platform::Ref<Platform::Dropdown> _dropdown;
    int _subscription = 0;
};

}  // namespace Localization
