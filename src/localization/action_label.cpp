/*
 * Turns an action into the text of a button. Show stores the action and redraws; the listener
 * registered on the first frame lets a language change redraw from the stored action, so the two
 * may come in either order. Without a translation service the text is English.
 */
#include "localization/action_label.hpp"

#include <array>

#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"

namespace Localization {

namespace {

// English, Slovene, Serbo-Croatian, Romanian: the order of Translate::Language.
using Row = std::array<const char*, Translate::LanguageCount>;

const Row& RowOf(Action action) {
    // Each row must fill every slot: one left out would be a null pointer, from which std::string
    // cannot be built.
    static const Row draw{"Draw a card", "Vzemi karto", "Vuci kartu", "Trage o carte"};
    static const Row pass{"Pass", "Naprej", "Dalje", "Pas"};
    static const Row penalty{"Take the penalty", "Sprejmi kazen", "Prihvati kaznu",
                             "Acceptă penalizarea"};
    static const Row giveUp{"Give up the trick", "Prepusti vzetek", "Prepusti štih",
                            "Cedează levata"};
    static const Row deck{"Take from the deck", "Vzemi s kupa", "Uzmi sa špila", "Ia din pachet"};
    static const Row table{"Take from the table", "Vzemi z mize", "Uzmi sa stola", "Ia de pe masă"};
    static const Row meld{"Meld", "Položi", "Spusti", "Etalează"};
    switch (action) {
        case Action::Draw:
            return draw;
        case Action::Pass:
            return pass;
        case Action::TakePenalty:
            return penalty;
        case Action::GiveUpTrick:
            return giveUp;
        case Action::TakeFromDeck:
            return deck;
        case Action::Meld:
            return meld;
        // Leaves the switch for the return below it, which also serves a value outside the
        // enumeration.
        case Action::TakeFromTable:
            break;
    }
    return table;
}

}  // namespace

std::string ActionLabel::Text(Action action, Translate::Language language) {
    const auto index = static_cast<std::size_t>(language);
    const Row& row = RowOf(action);
    // With four languages, index 3 gives the Romanian text, while 4 or more falls back to the
    // English one in slot 0.
    return index < row.size() ? row[index] : row[0];
}

void ActionLabel::OnCreate() {
    _text = Owner().GetComponent<Platform::Text>();
}

void ActionLabel::OnFirstFrame() {
    if (Translate* service = Translate::Instance())
        service->RegisterListener(this);
    UpdateTranslation();
}

void ActionLabel::Show(Action action) {
    _action = action;
    UpdateTranslation();
}

void ActionLabel::UpdateTranslation() {
    // Shown before the label's object was first active: it has not looked for its text yet.
    if (!_text)
        _text = Owner().GetComponent<Platform::Text>();
    Platform::Text* label = _text.Get();
    // Until Show has been called there is no action, and the label keeps whatever text it has.
    if (label == nullptr || !_action)
        return;
    const Translate* service = Translate::Instance();
    label->SetText(Text(
        *_action, service != nullptr ? service->CurrentLanguage() : Translate::Language::English));
}

}  // namespace Localization
