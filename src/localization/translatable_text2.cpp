/*
 * Parses the label's own text as a key and then overwrites that text, so the key can be read from
 * the label only once and is kept in _translation afterwards.
 */
#include "localization/translatable_text2.hpp"

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/ui/text.hpp"

namespace Localization {

void TranslatableText2::OnCreate() {
    _text = Owner().GetComponent<Platform::Text>();
}

void TranslatableText2::OnFirstFrame() {
    Platform::Text* label = _text.Get();
    if (label == nullptr)
        return;
    _translation = Translate::ParseTranslation(label->GetText());
    // The label keeps its raw text when that is no key.
    if (!_translation) {
        Platform::Log::Warning("'" + label->GetText() + "' on " + Owner().Name() +
                               " is no translation key");
        return;
    }
    label->SetText(Translate::Get(*_translation));
}

}  // namespace Localization
