/*
 * Shows the chosen option's translated text in a drop-down's caption. A changed value and a
 * language refresh both end in OnValueChanged, which parses the option as a key. It writes only
 * the caption, so the options can be parsed again on the next refresh.
 */
#include "localization/translatable_dropdown.hpp"

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/text.hpp"
#include "localization/translate.hpp"

namespace Localization {

void TranslatableDropdown::OnCreate() {
    _dropdown = Owner().GetComponent<Platform::Dropdown>();
    if (Platform::Dropdown* dropdown = _dropdown.Get())
        _subscription = dropdown->OnValueChanged().Subscribe([this](int i) { OnValueChanged(i); });
}

void TranslatableDropdown::OnDestroyed() {
    // The subscribed lambda holds this, so it must not outlive the component.
    if (Platform::Dropdown* dropdown = _dropdown.Get())
        dropdown->OnValueChanged().Unsubscribe(_subscription);
}

void TranslatableDropdown::OnFirstFrame() {
    if (Translate* service = Translate::Instance())
        service->RegisterListener(this);
    // Registering does not refresh, so the first caption is set here.
    UpdateTranslation();
}

void TranslatableDropdown::UpdateTranslation() {
    if (Platform::Dropdown* dropdown = _dropdown.Get())
        OnValueChanged(dropdown->Value());
}

void TranslatableDropdown::OnValueChanged(int index) {
    Platform::Dropdown* dropdown = _dropdown.Get();
    // With no options, index 0 is rejected too, as 0 >= 0.
    if (dropdown == nullptr || index < 0 || index >= static_cast<int>(dropdown->Options().size()))
        return;
    const std::string& option = dropdown->Options()[static_cast<std::size_t>(index)];
    auto key = Translate::ParseTranslation(option);
    if (!key) {
        Platform::Log::Warning("Option '" + option + "' of " + Owner().Name() +
                               " is no translation key");
        return;
    }
    if (Platform::Text* caption = dropdown->CaptionText())
        caption->SetText(Translate::Get(*key));
}

}  // namespace Localization
