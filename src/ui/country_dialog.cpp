/*
 * Offers the country pictures to the picker base and filters its toggles by name. The choice lives
 * in one record held by the engine, shared by the static accessors and Choice. Once the toggles
 * are built, OnTogglesBuilt stores their lower-cased names by index, and ApplyFilter relies on
 * those indexes matching Entries.
 */
#include "ui/country_dialog.hpp"

#include "core/sprites.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/toggle.hpp"
#include "ui/name_filter.hpp"

namespace UI {

Platform::SpriteRef CountryDialog::Selected() {
    return Platform::Engine::Current().Statics<Statics>().selected;
}

void CountryDialog::SetSelected(Platform::SpriteRef country) {
    Platform::Engine::Current().Statics<Statics>().selected = std::move(country);
}

Platform::Event<Platform::SpriteRef>& CountryDialog::OnSelected() {
    return Platform::Engine::Current().Statics<Statics>().onSelected;
}

std::vector<Platform::SpriteRef> CountryDialog::Pictures() const {
    Core::Sprites* sprites = Core::Sprites::Instance();
    return sprites != nullptr ? sprites->Countries : std::vector<Platform::SpriteRef>{};
}

PickerChoice& CountryDialog::Choice() const {
    return GetEngine().Statics<Statics>();
}

void CountryDialog::OnTogglesBuilt() {
    _lowerNames.clear();
    for (const Entry& entry : Entries())
        _lowerNames.push_back(NameFilter::Lower(entry.picture->name));
    if (FilterInputField != nullptr) {
        FilterInputField->OnValueChanged().Subscribe(
            [this](const std::string& text) { ApplyFilter(text); });
        // Text already in the field raises no change event, so it is applied here by hand.
        if (!FilterInputField->GetText().empty())
            ApplyFilter(FilterInputField->GetText());
    }
}

void CountryDialog::ApplyFilter(std::string_view filter) {
    const std::string lower = NameFilter::Lower(filter);
    const std::vector<Entry>& entries = Entries();
    for (std::size_t i = 0; i < entries.size() && i < _lowerNames.size(); ++i) {
        Platform::Toggle* toggle = entries[i].toggle.Get();
        if (toggle == nullptr)
            continue;
        // A filter of "AN" becomes "an" and keeps "France" and "Japan" but hides "Italy".
        toggle->Owner().SetActive(lower.empty() || _lowerNames[i].find(lower) != std::string::npos);
    }
    // The number of visible toggles may have changed, so their parent is fitted again.
    FitTogglesParent();
}

}  // namespace UI
