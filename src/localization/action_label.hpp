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

// What the table's alternative-action button does in the situation at hand. These texts are the
// table's own, beside the translation table's fixed keys.
enum class Action { Draw, Pass, TakePenalty, GiveUpTrick, TakeFromDeck, TakeFromTable, Meld };

// The label of a button whose meaning changes from turn to turn: it shows the action it was
// given in the current language and follows a change of language.
class ActionLabel : public Platform::Component, public ITranslatable {
  public:
    // The text of an action in a language.
    static std::string Text(Action action, Translate::Language language);

    void Show(Action action);
    std::optional<Action> Shown() const { return _action; }
    void UpdateTranslation() override;

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;

  private:
    Platform::Ref<Platform::Text> _text;
    std::optional<Action> _action;
};

}  // namespace Localization
