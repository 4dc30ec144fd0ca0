#include "rules/remi/position.hpp"

#include <algorithm>
#include <string>

#include "rules/shedding/shedding.hpp"

namespace Rules::Remi {

namespace {

void Set(Position& p, State state) {
    p.state = static_cast<int>(state);
}

}  // namespace

Position Initial(int players) {
    Position p;
    p.players = players;
    Set(p, State::Start);
    for (int card = 0; card < kFullDeck; ++card)
        p.deck.PushBack(static_cast<Card>(card));
    return p;
}

RoomProperties InitialRoom() {
    const Position p = Initial(2);
    return {{"step", 0},
            {"state", static_cast<int>(State::Start)},
            {"current", 0},
            {"Deck", PileValue(p.deck)}};
}

Position FromRoom(const RoomProperties& room, int players) {
    Position p;
    static_cast<Table&>(p) = Table::FromRoom(room, players);
    if (p.GetState() == State::Took) {
        const std::string name = TextOr(room, "dropCard");
        if (!name.empty())
            p.tookCard = CardAt(room, "dropCard");
    }
    return p;
}

std::vector<Move> Legal(const Position& p) {
    std::vector<Move> moves;
    if (!p.InPlay())
        return moves;
    if (p.deck.Empty() && p.board.Empty()) {
        moves.push_back({});
        return moves;
    }
    if (!p.deck.Empty()) {
        moves.push_back({p.deck.Front()});
        if (p.deck.Size() > 1)
            moves.push_back({p.deck.Back()});
    }
    if (!p.board.Empty())
        moves.push_back({p.board.Back()});
    return moves;
}

bool IsLegal(const Position& p, const Move& move) {
    const auto moves = Legal(p);
    return std::find(moves.begin(), moves.end(), move) != moves.end();
}

void ApplyInPlace(Position& p, const Move& move) {
    if (!IsLegal(p, move))
        throw RoomError("not a legal Remi take for seat " + std::to_string(p.current));
    ++p.step;
    p.tookCard = move.card;
    Set(p, State::Took);
}

Position Apply(Position p, const Move& move) {
    ApplyInPlace(p, move);
    return p;
}

void AdvanceInPlace(Position& p, std::int32_t seed) {
    switch (p.GetState()) {
        case State::Start:
            p.seed = seed;
            Set(p, State::Shuffle);
            break;
        case State::Shuffle: {
            p.ShuffleDeck(p.seed);
            const int leader = p.current;
            int seat = leader;
            for (int i = 0; i < p.players; ++i, seat = p.Right(seat))
                for (int n = 0; n < CardsNeeded(p.players) && !p.deck.Empty(); ++n)
                    p.HandOf(seat).PushBack(p.deck.PopFront());
            if (!p.deck.Empty())
                p.HandOf(leader).PushBack(p.deck.PopFront());
            if (!p.deck.Empty())
                p.board.PushBack(p.deck.PopFront());
            Set(p, State::Take);
            break;
        }
        case State::Took:
            if (p.tookCard) {
                const Card card = *p.tookCard;
                if (const int at = p.deck.IndexOf(card); at >= 0)
                    p.Hand().PushBack(p.deck.RemoveAt(at));
                else if (const int on = p.board.IndexOf(card); on >= 0)
                    p.Hand().PushBack(p.board.RemoveAt(on));
                else
                    throw RoomError("Remi: " + CardName(card) +
                                    " lies neither in the deck nor on the board");
            }
            if (p.deck.Empty() && p.board.Size() > 1) {
                const Card top = p.board.Back();
                for (int i = 0; i + 1 < p.board.Size(); ++i)
                    p.deck.PushBack(p.board[i]);
                p.board.Clear();
                p.board.PushBack(top);
            }
            p.current = p.Right(p.current);
            Set(p, State::Take);
            break;
        case State::End:
            Shedding::EndGame(p);
            Set(p, State::Start);
            break;
        case State::Take:
        case State::Play:
        case State::Played:
        case State::Vote:
            throw RoomError("Remi state " + std::to_string(p.state) + " is not a transition");
    }
    ++p.step;
}

Position Advance(Position p, std::int32_t seed) {
    AdvanceInPlace(p, seed);
    return p;
}

RoomProperties Writes(const Position& before, const Position& after) {
    RoomProperties write;
    before.WriteStep(write);
    after.WriteState(write);
    switch (before.GetState()) {
        case State::Start:
            write["seed"] = after.seed;
            break;
        case State::Shuffle:
            after.WriteHands(write);
            after.WriteBoard(write);
            after.WriteDeck(write);
            break;
        case State::Take:
            write["dropCard"] = after.tookCard ? CardName(*after.tookCard) : std::string();
            break;
        case State::Took: {
            const bool fromDeck = before.tookCard && before.deck.Contains(*before.tookCard);
            const bool fromBoard = before.tookCard && !fromDeck;
            if (before.tookCard) {
                if (fromDeck)
                    after.WriteDeck(write);
                else
                    after.WriteBoard(write);
                after.WriteHand(write, before.current);
            }
            // The board refilled the emptied deck, keeping its top card.
            if (before.deck.Size() - fromDeck == 0 && before.board.Size() - fromBoard > 1) {
                after.WriteBoard(write);
                after.WriteDeck(write);
            }
            after.WriteCurrent(write);
            break;
        }
        case State::End:
            Shedding::WriteEnd(after, write);
            break;
        case State::Play:
        case State::Played:
        case State::Vote:
            break;
    }
    return write;
}

Move Bot(const Position& p) {
    if (p.deck.Empty() && p.board.Empty())
        return {};
    return {p.deck.Empty() ? p.board.Back() : p.deck.Front()};
}

}  // namespace Rules::Remi
