/*
 * Links rules piles and cards to the scene's stacks and card objects. Bind sets up the pile list;
 * the card index is built from the stacks' contents on the first lookup or fill after a binding
 * change, and then serves both filling the lists and playing moves. The cards must therefore lie
 * in bound stacks when that index is built.
 */
#include "games/card_table_view.hpp"

#include <algorithm>

#include "cards/card.hpp"
#include "cards/card_name.hpp"
#include "cards/card_stack.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "games/game_base.hpp"

namespace Games {

void CardTableView::Bind(Rules::PileRef pile, Cards::CardStack* stack) {
    // Removing the old entry first keeps one stack per pile.
    std::erase_if(_piles, [&](const auto& bound) { return bound.first == pile; });
    if (stack != nullptr)
        _piles.emplace_back(pile, stack);
    _indexed = false;
}

void CardTableView::UnbindAll() {
    _piles.clear();
    _indexed = false;
}

Cards::CardStack* CardTableView::StackOf(Rules::PileRef pile) const {
    for (const auto& [ref, stack] : _piles)
        if (ref == pile)
            return stack;
    return nullptr;
}

Cards::Card* CardTableView::CardOf(Rules::Card card) {
    if (!_indexed)
        IndexCards();
    return card < _cards.size() ? _cards[card] : nullptr;
}

// Card objects are recognised by their owner's name. A name that does not parse is logged and
// skipped, so the rest are still indexed.
void CardTableView::IndexCards() {
    _cards.fill(nullptr);
    for (const auto& bound : _piles)
        for (Cards::Card* card : bound.second->Cards) {
            if (card == nullptr)
                continue;
            try {
                _cards[Rules::ParseCard(card->Owner().Name())] = card;
            } catch (const Cards::CardNameError&) {
                Platform::Log::Error("A card named " + card->Owner().Name() + " is on the table");
            }
        }
    _indexed = true;
}

void CardTableView::FillOne(Cards::CardStack* stack, const Rules::Pile& pile) {
    // Must come before the clear: the index is read from these same lists, and a card cleared
    // beforehand would not be found. Later fills reuse the index, so cards can change piles.
    if (!_indexed)
        IndexCards();
    stack->Cards.clear();
    for (Rules::Card card : pile)
        if (Cards::Card* object = _cards[card])
            stack->Cards.push_back(object);
}

// The moves are taken by value so that the references into them stay valid while the routine is
// suspended.
Platform::Routine CardTableView::Play(Rules::CardMoves moves) {
    const std::vector<Rules::CardMove>& all = moves.All();
    for (std::size_t i = 0; i < all.size();) {
        const Rules::CardMove& move = all[i];
        if (move.style == Rules::MoveStyle::Batch) {
            std::vector<Platform::Routine> batch;
            // The inner loop advances i past the whole run: for Instant, Batch, Batch, Instant it
            // collects moves 1 and 2 and leaves i at 3.
            for (; i < all.size() && all[i].style == Rules::MoveStyle::Batch; ++i) {
                Cards::Card* card = CardOf(all[i].card);
                Cards::CardStack* to = StackOf(all[i].to);
                if (card != nullptr && to != nullptr)
                    batch.push_back(card->MoveTo(*to));
            }
            co_await _game.RunOverlapped(std::move(batch));
            continue;
        }
        // Advancing before the null check keeps a skipped move from being looked at again forever.
        ++i;
        Cards::Card* card = CardOf(move.card);
        Cards::CardStack* to = StackOf(move.to);
        if (card == nullptr || to == nullptr)
            continue;
        if (move.style == Rules::MoveStyle::Instant)
            co_await card->InstantMove(*to);
        else
            co_await card->MoveTo(*to);
    }
}

}  // namespace Games
