/*
 * Builds a pile's room key, appending the index where one kind has several piles: meld 0 gives
 * "Meld0".
 */
#include "rules/card_move.hpp"

#include "rules/room_value.hpp"
#include "rules/team_piles.hpp"

namespace Rules {

std::string PileKey(PileRef pile) {
    switch (pile.kind) {
        case PileRef::Kind::Deck:
            return "Deck";
        case PileRef::Kind::Board:
            return "Board";
        case PileRef::Kind::Hand:
            return HandKey(pile.index);
        case PileRef::Kind::Team:
            return TeamPiles::Key(pile.index);
        case PileRef::Kind::Meld:
            // Leaves the switch so that every path returns a key.
            break;
    }
    return "Meld" + std::to_string(pile.index);
}

}  // namespace Rules
