#pragma once

#include <optional>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "localization/translate.hpp"

namespace Platform {
class Text;
}

namespace Localization {

// A label whose scene text is a key name: on its first frame it shows that key's text once. It
// does not follow later language changes.
class TranslatableText2 : public Platform::Component {
  public:
    std::optional<Translate::Translation> Key() const { return _translation; }

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;

  private:
    Platform::Ref<Platform::Text> _text;
    std::optional<Translate::Translation> _translation;
};

}  // namespace Localization
