#pragma once

namespace Localization {

// Something that shows translated text and must refresh it when the language changes.
class ITranslatable {
  public:
    virtual ~ITranslatable() = default;
    virtual void UpdateTranslation() = 0;
};

}  // namespace Localization
