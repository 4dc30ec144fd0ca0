#pragma once

#include "engine/component.hpp"

namespace Localization {

// A development aid placed in a scene: on creation it logs every label named "...Label" that
// has no TranslatableText, then every TranslatableText whose object name yields no key.
class TranslatableTest : public Platform::Component {
  protected:
    void OnCreate() override;
};

}  // namespace Localization
