#pragma once

#include <optional>
#include <string>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "localization/i_translatable.hpp"
#include "localization/translate.hpp"

namespace Platform {
class Text;
}

namespace Localization {

// Drives the label on its object from the object's name: "CreateRoomLabel" shows the text of
// CreateRoom. A name without "Label", or whose prefix is no key, leaves the label untouched.
// While disabled it does not refresh (a dialog may put its own text on the label).
class TranslatableText : public Platform::Component, public ITranslatable {
  public:
    bool IsUpperCase = false;
    std::optional<Translate::Translation> Translation;
    // Put in place of the text's "{0}" ("Version {0}"), when not empty.
    std::string Value;

    // Takes the label and the key from the object's name; runs once on creation.
    void ResolveKey();
    void UpdateTranslation() override;

    Platform::Text* Label() const { return _text.Get(); }

    // The key an object name yields: the part before the last "Label", if it is a key name.
    static std::optional<Translate::Translation> KeyFromObjectName(std::string_view name);

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;

  private:
    Platform::Ref<Platform::Text> _text;
    bool _resolved = false;
};

}  // namespace Localization
