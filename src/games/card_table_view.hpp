#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/routine.hpp"
#include "rules/card_move.hpp"
#include "rules/pile.hpp"

namespace Cards {
class Card;
class CardStack;
}  // namespace Cards

namespace Games {

class GameBase;

// The scene as a view of a rules position: which CardStack shows which pile and which Card
// object is which card. The states ask the rules for a transition's card moves; this fills the
// piles' lists from the new position and plays the moves.
class CardTableView {
  public:
    explicit CardTableView(GameBase& game) : _game(game) {}

    // Binds a scene pile (null unbinds it). Cards are looked up afresh after a change.
    void Bind(Rules::PileRef pile, Cards::CardStack* stack);
    void UnbindAll();

    Cards::CardStack* StackOf(Rules::PileRef pile) const;
    // The card's object among the bound piles, or null.
    Cards::Card* CardOf(Rules::Card card);

    // Every bound pile's list becomes its pile of the position, in order. `pileOf(ref)` gives
    // the rules pile of a ref (a const Rules::Pile&).
    template <class PileOf>
    void Fill(PileOf pileOf) {
        for (const auto& [ref, stack] : _piles)
            FillOne(stack, pileOf(ref));
    }

    // Plays the moves: animated ones one after another, each run of batch moves staggered
    // (GameBase::RunOverlapped), instant ones at once. Nothing moves before it is awaited.
    Platform::Routine Play(Rules::CardMoves moves);

  private:
    void FillOne(Cards::CardStack* stack, const Rules::Pile& pile);
    void IndexCards();

    GameBase& _game;
    std::vector<std::pair<Rules::PileRef, Cards::CardStack*>> _piles;
    std::array<Cards::Card*, Rules::kFullDeck> _cards{};
    bool _indexed = false;
};

}  // namespace Games
