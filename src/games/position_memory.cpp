/*
 * Builds the text that identifies a position, pile by pile.
 */
#include "games/position_memory.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "engine/game_object.hpp"

namespace Games {

void PositionMemory::AddPile(std::string& position, const Cards::CardStack* pile) {
    if (pile != nullptr)
        for (const Cards::Card* card : pile->Cards)
            position += card->Owner().Name() + ',';
    // Written for a null pile too, so later piles keep their place in the text.
    position += '|';
}

}  // namespace Games
