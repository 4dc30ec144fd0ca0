#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/card.hpp"

namespace Rules {

// One pile of a table, as the room and the scene name it: "Deck", "Board", "Hand{seat}",
// "Pile{team}" or a meld.
struct PileRef {
    enum class Kind : std::uint8_t { Deck, Board, Hand, Team, Meld };

    Kind kind = Kind::Deck;
    // The seat of a hand, the team of a team pile, the number of a meld.
    std::uint8_t index = 0;

    static constexpr PileRef Deck() { return {Kind::Deck, 0}; }
    static constexpr PileRef Board() { return {Kind::Board, 0}; }
    static constexpr PileRef Hand(int seat) {
        return {Kind::Hand, static_cast<std::uint8_t>(seat)};
    }
    static constexpr PileRef Team(int team) {
        return {Kind::Team, static_cast<std::uint8_t>(team)};
    }
    static constexpr PileRef Meld(int meld) {
        return {Kind::Meld, static_cast<std::uint8_t>(meld)};
    }

    friend bool operator==(const PileRef&, const PileRef&) = default;
};

// Who sees a card once it lies where it went.
enum class Face : std::uint8_t {
    Up,      // every seat: the board, the melds
    Down,    // nobody: the deck, the team piles
    Holder,  // the seat whose hand it is
};

// How a view shows a move.
enum class MoveStyle : std::uint8_t {
    // Moves one after another, each taking the room's card time.
    Animated,
    // A run of these moves starts staggered and ends within a short while however long it is
    // (a board turned back into the deck).
    Batch,
    // Lands at once, no animation (the cards gathered at the end of a game).
    Instant,
};

struct CardMove {
    Card card = 0;
    PileRef from;
    PileRef to;
    MoveStyle style = MoveStyle::Animated;
    Face face = Face::Down;

    friend bool operator==(const CardMove&, const CardMove&) = default;
};

// The face a card shows in a pile of that kind.
constexpr Face FaceIn(PileRef pile) {
    switch (pile.kind) {
        case PileRef::Kind::Board:
        case PileRef::Kind::Meld:
            return Face::Up;
        case PileRef::Kind::Hand:
            return Face::Holder;
        case PileRef::Kind::Deck:
        case PileRef::Kind::Team:
            break;
    }
    return Face::Down;
}

// The card moves of one transition, in the order they happen. The rules fill one when they
// are given one; self-play and the server pass none and pay nothing for it.
class CardMoves {
  public:
    void Add(Card card, PileRef from, PileRef to, MoveStyle style = MoveStyle::Animated) {
        _moves.push_back({card, from, to, style, FaceIn(to)});
    }
    const std::vector<CardMove>& All() const { return _moves; }
    bool Empty() const { return _moves.empty(); }
    std::size_t Size() const { return _moves.size(); }
    const CardMove& operator[](std::size_t i) const { return _moves[i]; }
    void Clear() { _moves.clear(); }

  private:
    std::vector<CardMove> _moves;
};

// Records into `moves` when there is one.
inline void Record(CardMoves* moves, Card card, PileRef from, PileRef to,
                   MoveStyle style = MoveStyle::Animated) {
    if (moves != nullptr)
        moves->Add(card, from, to, style);
}

// The room key of a pile: "Deck", "Board", "Hand2", "Pile1", "Meld0".
std::string PileKey(PileRef pile);

}  // namespace Rules
