/*
 * Runs Crazy Eights as a state machine over a Position. In Play, Legal or Bot offers moves and
 * ApplyInPlace records the chosen one as a new state with its payload, moving no cards yet.
 * AdvanceInPlace then carries it out and returns to Play, or goes to End once the hand is empty.
 * Both raise step by one for each successful call. Writes takes the positions before and after
 * such a call and picks the room keys by the earlier state.
 */
#include "rules/crazyeights/position.hpp"

#include <string>

namespace Rules::CrazyEights {

namespace {

constexpr Cards::CardRank kEight = Cards::CardRank::Eight;

bool Acceptable(const Position& p, Card card) {
    // An empty board accepts any card, and the test comes first because Back needs a card to
    // return.
    return p.board.Empty() || Shedding::IsAcceptable(card, p.board.Back(), p.chosenSuit, kEight);
}

bool CanDraw(const Position& p) {
    // The board's top card stays where it is, so at least two cards must lie there before one can
    // return to the deck.
    return !p.deck.Empty() || p.board.Size() >= 2;
}

Move DrawOrPass(const Position& p) {
    return {CanDraw(p) ? MoveKind::Take : MoveKind::Pass};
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
    // The player count does not matter here, since only the deck is taken from this position.
    const Position p = Initial(2);
    return {{"step", 0},
            {"state", static_cast<int>(State::Start)},
            {"current", 0},
            {"chosenSuit", static_cast<int>(Cards::CardSuit::Club)},
            {"Deck", PileValue(p.deck)}};
}

Position FromRoom(const RoomProperties& room, int players) {
    Position p;
    // Assigning through the base replaces just the Table part; the fields of Position are filled
    // in below.
    static_cast<Table&>(p) = Table::FromRoom(room, players);
    const int suit = IntOr(room, "chosenSuit", 0);
    // A number outside the suits, such as -1, falls back to clubs rather than becoming an invalid
    // enum value.
    p.chosenSuit = suit >= 0 && suit < Cards::kSuitCount ? static_cast<Cards::CardSuit>(suit)
                                                         : Cards::CardSuit::Club;
    // dropCard has a meaning only between a drop and its transition; in other states it keeps its
    // default.
    if (p.GetState() == State::Dropped || p.GetState() == State::DroppedEight)
        p.dropCard = CardAt(room, "dropCard");
    return p;
}

std::vector<Move> Legal(const Position& p) {
    std::vector<Move> moves;
    if (!p.InPlay())
        return moves;
    for (Card card : p.Hand()) {
        if (!Acceptable(p, card))
            continue;
        if (RankOf(card) != kEight) {
            moves.push_back({MoveKind::Drop, card});
            continue;
        }
        for (int suit = 0; suit < Cards::kSuitCount; ++suit)
            moves.push_back({MoveKind::DropEight, card, static_cast<Cards::CardSuit>(suit)});
    }
    // Drawing is offered even when a card can be laid. A hand with one acceptable eight and one
    // other acceptable card has 4 + 1 + 1 = 6 moves.
    moves.push_back(DrawOrPass(p));
    return moves;
}

bool IsLegal(const Position& p, const Move& move) {
    if (!p.InPlay())
        return false;
    switch (move.kind) {
        case MoveKind::Take:
        case MoveKind::Pass:
            // Exactly one of the two kinds is legal at a time, depending on whether a card can be
            // drawn.
            return move == DrawOrPass(p);
        case MoveKind::Drop:
        case MoveKind::DropEight:
            // The last test ties the kind to the rank: an eight sent as a plain Drop is refused,
            // and so is a DropEight with another rank.
            return p.Hand().Contains(move.card) && Acceptable(p, move.card) &&
                   (RankOf(move.card) == kEight) == (move.kind == MoveKind::DropEight);
        case MoveKind::Surrend:
            break;
    }
    return false;
}

void ApplyInPlace(Position& p, const Move& move) {
    // Checked before anything changes, so a refused move leaves the position as it was.
    if (!IsLegal(p, move))
        throw RoomError("not a legal Crazy Eights move for seat " + std::to_string(p.current));
    ++p.step;
    switch (move.kind) {
        case MoveKind::Drop:
            Set(p, State::Dropped);
            // The card remains in the hand until AdvanceInPlace lays it.
            p.dropCard = move.card;
            break;
        case MoveKind::DropEight:
            Set(p, State::DroppedEight);
            p.dropCard = move.card;
            p.chosenSuit = move.suit;
            break;
        case MoveKind::Take:
            Set(p, State::Taken);
            break;
        case MoveKind::Pass:
        case MoveKind::Surrend:  // not legal here
            Set(p, State::Passed);
            break;
    }
}

void AdvanceInPlace(Position& p, std::int32_t seed, CardMoves* moves) {
    switch (p.GetState()) {
        case State::Start:
            // The seed is stored one step before it is used, so it is written to the room ahead of
            // the shuffle that depends on it.
            p.seed = seed;
            Set(p, State::Shuffle);
            break;
        case State::Shuffle:
            p.ShuffleDeck(p.seed);
            Shedding::Deal(p, kEight, moves);
            Set(p, State::Play);
            break;
        case State::Dropped:
        case State::DroppedEight:
            Shedding::Lay(p, p.dropCard, moves);
            // Hand() belongs to the current seat, so this must be checked before the turn moves
            // on.
            if (p.Hand().Empty()) {
                Set(p, State::End);
            } else {
                p.current = p.Right(p.current);
                Set(p, State::Play);
            }
            break;
        case State::Passed:
            p.current = p.Right(p.current);
            Set(p, State::Play);
            break;
        case State::Taken:
            // With the deck empty and 5, 7, 9 on the board (9 on top), the deck becomes 5, 7, the
            // board keeps 9, and the draw below takes the 5.
            if (p.deck.Empty() && p.board.Size() >= 2) {
                // The board under its top card, oldest first, not shuffled.
                const Card top = p.board.Back();
                for (int i = 0; i + 1 < p.board.Size(); ++i) {
                    p.deck.PushBack(p.board[i]);
                    Record(moves, p.board[i], PileRef::Board(), PileRef::Deck(), MoveStyle::Batch);
                }
                p.board.Clear();
                p.board.PushBack(top);
            }
            if (!p.deck.Empty()) {
                const Card card = p.deck.PopFront();
                p.Hand().PushBack(card);
                Record(moves, card, PileRef::Deck(), PileRef::Hand(p.current));
            }
            // The turn does not move: the seat that drew decides again.
            Set(p, State::Play);
            break;
        case State::End:
            Shedding::EndGame(p, moves);
            Set(p, State::Start);
            break;
        case State::Play:
        case State::Vote:
            throw RoomError("Crazy Eights state " + std::to_string(p.state) +
                            " is not a transition");
    }
    ++p.step;
}

RoomProperties Writes(const Position& before, const Position& after) {
    RoomProperties write = StepWrite(before, after);
    // The state before the step tells which transition or decision ran, and so which keys may have
    // changed.
    switch (before.GetState()) {
        case State::Start:
            write["seed"] = after.seed;
            break;
        case State::Shuffle:
            Shedding::WriteDeal(after, write);
            break;
        case State::Play:
            if (after.GetState() == State::Dropped || after.GetState() == State::DroppedEight)
                write["dropCard"] = CardName(after.dropCard);
            if (after.GetState() == State::DroppedEight)
                write["chosenSuit"] = static_cast<int>(after.chosenSuit);
            break;
        case State::Dropped:
        case State::DroppedEight:
            // after.current may already be the next seat, so the seat that laid the card is taken
            // from `before`.
            after.WriteHand(write, before.current);
            after.WriteBoard(write);
            if (after.GetState() == State::Play)
                after.WriteCurrent(write);
            break;
        case State::Passed:
            after.WriteCurrent(write);
            break;
        case State::Taken:
            // This repeats the condition under which AdvanceInPlace turns the board over; the two
            // must stay in step, or the room would keep the old board.
            if (before.deck.Empty() && before.board.Size() >= 2)
                after.WriteBoard(write);
            // The hand grows only if a card was drawn; otherwise neither hand nor deck changed.
            if (after.Hand().Size() > before.Hand().Size()) {
                after.WriteHand(write, after.current);
                after.WriteDeck(write);
            }
            break;
        case State::End:
            Shedding::WriteEnd(after, write);
            break;
        case State::Vote:
            break;
    }
    return write;
}

Move Bot(const Position& p, PositionMemory& memory) {
    Card acceptable[Pile::kCapacity];
    int count = 0;
    for (Card card : p.Hand())
        if (Acceptable(p, card))
            acceptable[count++] = card;
    if (count == 0)
        return DrawOrPass(p);
    const Card card = acceptable[Shedding::BotCardIndex(acceptable, count, kEight)];
    if (RankOf(card) != kEight)
        return {MoveKind::Drop, card};
    const auto order = Shedding::BotSuits(p.Hand());
    const int again = memory.Visit(p, static_cast<int>(p.chosenSuit));
    // The visit number wraps around the suits: with four of them, visit 5 gives 5 % 4 = 1, the
    // second suit in the order.
    return {MoveKind::DropEight, card, order[static_cast<std::size_t>(again % Cards::kSuitCount)]};
}

}  // namespace Rules::CrazyEights
