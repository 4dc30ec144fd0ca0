#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/event.hpp"
#include "engine/ui/sprite.hpp"
#include "ui/picture_picker.hpp"
#include "utils/singleton_base.hpp"

namespace Platform {
class InputField;
}

namespace UI {

// The flag picker: one toggle per picture of Sprites::Countries, in that order, and a filter
// field that shows only the flags whose name contains the typed text, in any case.
class CountryDialog : public Utils::SingletonBase<CountryDialog, PicturePicker> {
  public:
    Platform::InputField* FilterInputField = nullptr;

    static Platform::SpriteRef Selected();
    static void SetSelected(Platform::SpriteRef country);
    static Platform::Event<Platform::SpriteRef>& OnSelected();

    // Shows the flags whose lower-cased name contains the lower-cased filter; empty shows all.
    void ApplyFilter(std::string_view filter);

  protected:
    std::vector<Platform::SpriteRef> Pictures() const override;
    PickerChoice& Choice() const override;
    void OnTogglesBuilt() override;

  private:
    struct Statics : PickerChoice {};

    std::vector<std::string> _lowerNames;  // per toggle, in picture order
};

}  // namespace UI
