/*
 * Checks the scene's labels in two passes and reports through debug log lines, changing no label
 * text.
 */
#include "localization/translatable_test.hpp"

#include <string_view>

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/ui/text.hpp"
#include "localization/translatable_text.hpp"

namespace Localization {

void TranslatableTest::OnCreate() {
    constexpr std::string_view suffix = "Label";
    for (Platform::Text* label : Platform::GameObject::FindObjectsOfType<Platform::Text>(true)) {
        const std::string& name = label->Owner().Name();
        // The size test comes first because size() - 5 would wrap for a name like "Pin" and substr
        // would throw.
        bool namedLabel = name.size() >= suffix.size() &&
                          std::string_view(name).substr(name.size() - suffix.size()) == suffix;
        if (namedLabel && label->Owner().GetComponent<TranslatableText>() == nullptr)
            Platform::Log::Debug("Label without TranslatableText: " + name);
    }
    for (TranslatableText* text : Platform::GameObject::FindObjectsOfType<TranslatableText>(true)) {
        // The key is resolved here since a text's own OnCreate may not have run yet.
        text->ResolveKey();
        if (!text->Translation)
            Platform::Log::Debug("TranslatableText without a translation key: " +
                                 text->Owner().Name());
    }
}

}  // namespace Localization
