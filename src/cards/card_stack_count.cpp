#include "cards/card_stack_count.hpp"

#include <string>

#include "cards/card.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"

namespace Cards {

void CardStackCount::OnAfterFrame() {
    if (CountText == nullptr)
        return;
    const auto count = Owner().GetComponentsInChildren<Card>().size();
    CountText->SetText(count == 0 ? std::string() : std::to_string(count));
}

void CardStackCount::OnDeactivate() {
    if (CountText != nullptr)
        CountText->SetText("");
}

}  // namespace Cards
