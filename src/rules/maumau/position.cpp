/*
 * Plays Mau Mau as a state machine over a Position value. In Play a seat's decision comes from
 * Legal or Bot; ApplyInPlace checks it and stores only the choice as a new state, and
 * AdvanceInPlace then moves the cards and returns to Play, or goes to End once a hand is empty.
 * Writes compares the positions before and after one such step and yields the room fields that
 * changed, which FromRoom reads back. The taken flag, the sevens count and the top card together
 * decide what the seat on turn may do.
 */
#include "rules/maumau/position.hpp"

#include <string>

namespace Rules::Maumau {

namespace {

constexpr Cards::CardRank kJack = Cards::CardRank::Jack;

bool Acceptable(const Position& p, Card card, bool pending) {
    if (p.board.Empty())
        return true;
    if (pending)
        return RankOf(card) == Cards::CardRank::Seven;
    return Shedding::IsAcceptable(card, p.board.Back(), p.jackSuit, kJack);
}

// The one non-laying move open when no sevens are pending. A board of two or more counts as
// drawable because Refill would free at least one card; with an empty deck and a single board card
// the answer is Pass.
Move DrawOrPass(const Position& p) {
    const bool canDraw = !p.taken && (!p.deck.Empty() || p.board.Size() >= 2);
    return {canDraw ? MoveKind::Take : MoveKind::Pass};
}

// Every board card but the top one to the front of the deck, the one under the top first.
void Refill(Position& p, CardMoves* moves) {
    if (p.board.Size() < 2)
        return;
    const Card top = p.board.Back();
    // Going from the bottom up and inserting at the front reverses the order: board a, b, c, top
    // over deck x gives deck c, b, a, x, so c is the next card Draw takes.
    for (int i = 0; i + 1 < p.board.Size(); ++i) {
        p.deck.InsertFront(p.board[i]);
        Record(moves, p.board[i], PileRef::Board(), PileRef::Deck(), MoveStyle::Batch);
    }
    p.board.Clear();
    p.board.PushBack(top);
}

void TakeInto(Position& p, Card card, CardMoves* moves) {
    p.Hand().PushBack(card);
    Record(moves, card, PileRef::Deck(), PileRef::Hand(p.current));
}

// Takes from the front. The first refill covers a deck found empty; the second keeps the deck from
// standing empty between turns while the board has cards to spare. If it has none, no card moves.
void Draw(Position& p, CardMoves* moves) {
    if (p.deck.Empty())
        Refill(p, moves);
    if (p.deck.Empty())
        return;
    TakeInto(p, p.deck.PopFront(), moves);
    if (p.deck.Empty())
        Refill(p, moves);
}

void Penalty(Position& p, CardMoves* moves) {
    const int penalty = p.sevens > 0 ? p.sevens * kPenaltyPerSeven : 0;
    if (penalty == 0)
        return;
    // Equality refills too, since a penalty as large as the deck would leave it empty: two sevens
    // cost 4 cards, so a deck of 4 is topped up first.
    if (p.deck.Size() <= penalty)
        Refill(p, moves);
    // Cards come off the back while Refill inserts at the front, so the old deck is used up before
    // the refilled cards. If the deck runs out, the seat gets fewer.
    for (int i = 0; i < penalty && !p.deck.Empty(); ++i)
        TakeInto(p, p.deck.PopBack(), moves);
}

}  // namespace

// The taken flag lifts the duty once the penalty is paid, although the seven still lies on top.
bool Position::SevensPending() const {
    return !board.Empty() && RankOf(board.Back()) == Cards::CardRank::Seven && !taken &&
           sevens >= 1;
}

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
            {"taken", false},
            {"clockwise", true},
            {"sevens", 0},
            {"jackSuit", static_cast<int>(Cards::CardSuit::Club)},
            {"Deck", PileValue(p.deck)}};
}

Position FromRoom(const RoomProperties& room, int players) {
    Position p;
    static_cast<Table&>(p) = Table::FromRoom(room, players);
    p.taken = BoolOr(room, "taken", false);
    p.clockwise = BoolOr(room, "clockwise", true);
    // A negative count becomes 0 and a suit out of range becomes Club, so such room values do not
    // reach the penalty arithmetic or the suit comparison.
    p.sevens = std::max(0, IntOr(room, "sevens", 0));
    const int suit = IntOr(room, "jackSuit", 0);
    p.jackSuit = suit >= 0 && suit < Cards::kSuitCount ? static_cast<Cards::CardSuit>(suit)
                                                       : Cards::CardSuit::Club;
    if (p.GetState() == State::Dropped || p.GetState() == State::DroppedJack)
        p.dropCard = CardAt(room, "dropCard");
    return p;
}

std::vector<Move> Legal(const Position& p) {
    std::vector<Move> moves;
    if (!p.InPlay())
        return moves;
    const bool pending = p.SevensPending();
    for (Card card : p.Hand()) {
        if (!Acceptable(p, card, pending))
            continue;
        if (pending || RankOf(card) != kJack) {
            moves.push_back({MoveKind::Drop, card});
            continue;
        }
        for (int suit = 0; suit < Cards::kSuitCount; ++suit)
            moves.push_back({MoveKind::DropJack, card, static_cast<Cards::CardSuit>(suit)});
    }
    // One non-laying move closes the list, so a seat in Play has a move even when no card fits.
    moves.push_back(pending ? Move{MoveKind::Surrend} : DrawOrPass(p));
    return moves;
}

bool IsLegal(const Position& p, const Move& move) {
    if (!p.InPlay())
        return false;
    const bool pending = p.SevensPending();
    switch (move.kind) {
        case MoveKind::Surrend:
            return pending;
        case MoveKind::Take:
        case MoveKind::Pass:
            // Comparing with DrawOrPass refuses a pass while a draw is possible, and a second draw
            // in the same turn.
            return !pending && move == DrawOrPass(p);
        case MoveKind::Drop:
        case MoveKind::DropJack: {
            if (!p.Hand().Contains(move.card) || !Acceptable(p, move.card, pending))
                return false;
            const bool asJack = !pending && RankOf(move.card) == kJack;
            return asJack == (move.kind == MoveKind::DropJack);
        }
    }
    return false;
}

void ApplyInPlace(Position& p, const Move& move) {
    if (!IsLegal(p, move))
        throw RoomError("not a legal Mau Mau move for seat " + std::to_string(p.current));
    ++p.step;
    // Cleared only after IsLegal, which needs the old value to tell a draw from a pass. Taken and
    // Surrended set it again in AdvanceInPlace.
    p.taken = false;
    switch (move.kind) {
        case MoveKind::Drop:
            Set(p, State::Dropped);
            p.dropCard = move.card;
            break;
        case MoveKind::DropJack:
            Set(p, State::DroppedJack);
            p.dropCard = move.card;
            p.jackSuit = move.suit;
            break;
        case MoveKind::Take:
            Set(p, State::Taken);
            break;
        case MoveKind::Pass:
            Set(p, State::Passed);
            break;
        case MoveKind::Surrend:
            Set(p, State::Surrended);
            break;
    }
}

void AdvanceInPlace(Position& p, std::int32_t seed, CardMoves* moves) {
    switch (p.GetState()) {
        case State::Start:
            p.seed = seed;
            Set(p, State::Shuffle);
            break;
        case State::Shuffle:
            p.ShuffleDeck(p.seed);
            Shedding::Deal(p, kJack, moves);
            // The comparison gives 0 or 1: a seven on the board after the deal counts as one, so
            // the first seat has to answer it.
            p.sevens = !p.board.Empty() && RankOf(p.board.Back()) == Cards::CardRank::Seven;
            Set(p, State::Play);
            break;
        case State::Dropped:
        case State::DroppedJack: {
            p.taken = false;
            Shedding::Lay(p, p.dropCard, moves);
            // Checked before the card takes effect, so a last card neither skips a seat nor turns
            // the direction, and current still names the seat that went out.
            if (p.Hand().Empty()) {
                Set(p, State::End);
                break;
            }
            const Cards::CardRank rank = RankOf(p.dropCard);
            // The direction flips before Next is asked, so a nine already sends the turn the other
            // way. An eight adds a step here to the common one below, two in all.
            if (rank == Cards::CardRank::Nine)
                p.clockwise = !p.clockwise;
            else if (rank == Cards::CardRank::Eight)
                p.current = p.Next(p.current);  // the one who is skipped
            else if (rank == Cards::CardRank::Seven)
                ++p.sevens;
            p.current = p.Next(p.current);
            Set(p, State::Play);
            break;
        }
        case State::Passed:
            p.taken = false;
            p.current = p.Next(p.current);
            Set(p, State::Play);
            break;
        case State::Surrended:
            Penalty(p, moves);
            // The same seat stays on turn. It may now lay a card, but with the flag set DrawOrPass
            // offers a pass instead of a draw.
            p.taken = true;
            p.sevens = 0;
            Set(p, State::Play);
            break;
        case State::Taken:
            Draw(p, moves);
            p.taken = true;
            Set(p, State::Play);
            break;
        case State::End:
            Shedding::EndGame(p, moves);
            Set(p, State::Start);
            break;
        case State::Play:
        case State::Vote:
            throw RoomError("Mau Mau state " + std::to_string(p.state) + " is not a transition");
    }
    ++p.step;
}

RoomProperties Writes(const Position& before, const Position& after) {
    RoomProperties write = StepWrite(before, after);
    // In the Taken and Surrended steps only Refill touches the board, so a changed board means it
    // has to be written as well.
    const bool refilled = !(before.board == after.board);
    switch (before.GetState()) {
        case State::Start:
            write["seed"] = after.seed;
            break;
        case State::Shuffle:
            Shedding::WriteDeal(after, write);
            write["sevens"] = after.sevens;
            break;
        case State::Play:
            if (before.taken)
                write["taken"] = false;
            if (after.GetState() == State::Dropped || after.GetState() == State::DroppedJack)
                write["dropCard"] = CardName(after.dropCard);
            if (after.GetState() == State::DroppedJack)
                write["jackSuit"] = static_cast<int>(after.jackSuit);
            break;
        case State::Dropped:
        case State::DroppedJack:
            // The hand that changed is that of the seat that laid the card; after.current may
            // already be the next seat.
            after.WriteHand(write, before.current);
            after.WriteBoard(write);
            if (after.GetState() == State::Play) {
                if (after.clockwise != before.clockwise)
                    write["clockwise"] = after.clockwise;
                if (after.sevens != before.sevens)
                    write["sevens"] = after.sevens;
                after.WriteCurrent(write);
            }
            break;
        case State::Passed:
            after.WriteCurrent(write);
            break;
        case State::Surrended:
            if (refilled)
                after.WriteBoard(write);
            after.WriteDeck(write);
            after.WriteHand(write, after.current);
            write["taken"] = true;
            write["sevens"] = 0;
            break;
        case State::Taken:
            after.WriteHand(write, after.current);
            if (refilled)
                after.WriteBoard(write);
            after.WriteDeck(write);
            write["taken"] = true;
            break;
        case State::End:
            Shedding::WriteEnd(after, write);
            break;
        case State::Vote:
            break;
    }
    return write;
}

Move Bot(const Position& p) {
    const bool pending = p.SevensPending();
    // Sized for a full deck, the most a hand can hold, so the loop below cannot overrun it.
    Card acceptable[Pile::kCapacity];
    int count = 0;
    for (Card card : p.Hand())
        if (Acceptable(p, card, pending))
            acceptable[count++] = card;
    if (pending)
        return count == 0 ? Move{MoveKind::Surrend} : Move{MoveKind::Drop, acceptable[0]};
    if (count == 0)
        return DrawOrPass(p);
    const Card card = acceptable[Shedding::BotCardIndex(acceptable, count, kJack)];
    if (RankOf(card) != kJack)
        return {MoveKind::Drop, card};
    return {MoveKind::DropJack, card, Shedding::BotSuits(p.Hand()).front()};
}

}  // namespace Rules::Maumau
