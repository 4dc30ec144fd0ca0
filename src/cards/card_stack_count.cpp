/*
 * After each frame, compares the version of the tree below with the one last counted and refreshes
 * the label only if it differs.
 */
#include "cards/card_stack_count.hpp"

#include <string>

#include "cards/card.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"

namespace Cards {

void CardStackCount::OnActivate() {
    // Forces a fresh count on the next frame, even if the tree has not changed since the last one.
    _shown = false;
}

void CardStackCount::OnAfterFrame() {
    if (CountText == nullptr)
        return;
    const unsigned long long version = Owner().SubtreeVersion();
    // A different label in CountText also needs the text, even for an unchanged tree.
    if (_shown && _shownOn == CountText && _subtreeVersion == version)
        return;
    const auto count = Owner().GetComponentsInChildren<Card>().size();
    Show(count == 0 ? std::string() : std::to_string(count));
    _shown = true;
    _shownOn = CountText;
    _subtreeVersion = version;
}

void CardStackCount::OnDeactivate() {
    _shown = false;
    if (CountText != nullptr)
        Show("");
}

void CardStackCount::Show(const std::string& count) {
    CountText->SetText(count);
    // The two are equal only when the badge is in the wrong state: active without a count, or
    // hidden with one.
    if (Badge != nullptr && Badge->ActiveSelf() == count.empty())
        Badge->SetActive(!count.empty());
}

}  // namespace Cards
