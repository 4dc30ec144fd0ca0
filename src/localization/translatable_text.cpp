/*
 * Turns an object's name into a key and writes that key's text to the label, on the first frame
 * and again when Translate refreshes its listeners.
 */
#include "localization/translatable_text.hpp"

#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"
#include "localization/text_case.hpp"

namespace Localization {

std::optional<Translate::Translation> TranslatableText::KeyFromObjectName(std::string_view name) {
    // "CreateRoomLabel" gives at = 10 and so CreateRoom; text after the last "Label" is ignored.
    auto at = name.rfind("Label");
    if (at == std::string_view::npos)
        return std::nullopt;
    return Translate::ParseTranslation(name.substr(0, at));
}

void TranslatableText::ResolveKey() {
    _resolved = true;
    _text = Owner().GetComponent<Platform::Text>();
    Translation = KeyFromObjectName(Owner().Name());
}

void TranslatableText::OnCreate() {
    ResolveKey();
}

void TranslatableText::OnFirstFrame() {
    if (Translate* service = Translate::Instance())
        service->RegisterListener(this);
    UpdateTranslation();
}

void TranslatableText::UpdateTranslation() {
    // A caller may refresh this before OnCreate has run. The flag is set even when no key was
    // found.
    if (!_resolved)
        ResolveKey();
    Platform::Text* label = _text.Get();
    if (!Enabled() || !Translation || label == nullptr)
        return;
    std::string text = Translate::Get(*Translation);
    // Filled before upper-casing, so Value is upper-cased too.
    if (!Value.empty())
        text = Translate::Fill(std::move(text), Value);
    label->SetText(IsUpperCase ? TextCase::ToUpper(text) : text);
}

}  // namespace Localization
