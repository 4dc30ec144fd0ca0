/*
 * Moves a Tablanet game through its states. ApplyInPlace turns a player's move into Given or Taken
 * without touching a pile; AdvanceInPlace then carries the move out, and also shuffles, deals and
 * scores, going from End back to Start. Writes takes the positions before and after one such step
 * and yields the room fields to store, and FromRoom rebuilds a position from a room. Legal,
 * IsLegal and Bot read a position and leave it unchanged.
 */
#include "rules/tablanet/position.hpp"

#include <algorithm>
#include <string>

#include "rules/tablanet/bot_rules.hpp"
#include "rules/tablanet/capture_rules.hpp"
#include "rules/tablanet/captures.hpp"
#include "rules/tablanet/scoring.hpp"

namespace Rules::Tablanet {

namespace {

constexpr int kBoardAtStart = CaptureRules::kBoardAtStart;
constexpr int kDealPacket = CaptureRules::kDealPacket;
// Integer division: a hand size that is not a multiple of the packet would be dealt short.
constexpr int kPasses = CaptureRules::kHandSize / CaptureRules::kDealPacket;

// The player to the right goes on turn: in Play while holding cards, else Deal while the deck
// has cards, else End.
void AnnounceNext(Position& p) {
    // The turn moves first, because p.Hand() below has to be the next player's hand, not that of
    // the player who just moved.
    p.current = p.Right(p.current);
    switch (CaptureRules::AfterMove(p.Hand().Size(), p.deck.Size())) {
        case NextStep::Play:
            Set(p, State::Play);
            break;
        case NextStep::Deal:
            Set(p, State::Deal);
            break;
        case NextStep::End:
            Set(p, State::End);
            break;
    }
}

bool CanCapture(Card card, const Pile& captured) {
    return CaptureRules::CanCapture(FaceOf(card), Faces(captured));
}

}  // namespace

Position Initial(int players) {
    Position p;
    p.players = players;
    Set(p, State::Start);
    // The deck starts in ascending card order, and the shuffle permutes exactly this order, so
    // changing it changes the deal that a seed gives.
    for (int card = 0; card < kFullDeck; ++card)
        p.deck.PushBack(static_cast<Card>(card));
    return p;
}

RoomProperties InitialRoom() {
    // Two players serve as well as four here, since just the deck is used and it does not depend
    // on the player count.
    const Position p = Initial(2);
    return {{"step", 0},
            {"state", static_cast<int>(State::Start)},
            {"first", 0},
            {"current", 0},
            {"last", 0},
            {"tablesFirst", 0},
            {"tablesSecond", 0},
            {"Deck", PileValue(p.deck)},
            {"Pile0", std::vector<std::string>{}},
            {"Pile1", std::vector<std::string>{}}};
}

Position FromRoom(const RoomProperties& room, int players) {
    Position p;
    // Fills the base part alone. Table::FromRoom also rejects a player count other than 2 or 4, so
    // the seat checks below can rely on players.
    static_cast<Table&>(p) = Table::FromRoom(room, players);
    p.first = IntOr(room, "first", 0);
    p.last = IntOr(room, "last", 0);
    // The deal starts at first, and the team of last picks a pile at the end of the game, so a
    // seat outside the table would index past the arrays.
    if (p.first < 0 || p.first >= players || p.last < 0 || p.last >= players)
        throw RoomError("Tablanet: \"first\" or \"last\" outside the table");
    p.tables = {IntOr(room, "tablesFirst", 0), IntOr(room, "tablesSecond", 0)};
    p.speed = IntOr(room, "speed", 0);
    p.teams.Read(room);
    // Table::FromRoom has checked the deck, board and hands among themselves; this pass adds the
    // team piles, so that a card both in a hand and in a won pile is caught. The cards of handCard
    // and boardCards are left out, because until the move is carried out they are still in the
    // hand and on the board.
    RequireEachCardOnce({&p.deck, &p.board, &p.hands[0], &p.hands[1], &p.hands[2], &p.hands[3],
                         &p.teams.Of(0), &p.teams.Of(1)});
    // In the other states both fields keep their defaults, whatever the room still holds from an
    // earlier move.
    if (p.GetState() == State::Given || p.GetState() == State::Taken)
        p.handCard = CardAt(room, "handCard");
    if (p.GetState() == State::Taken)
        p.boardCards = PileAt(room, "boardCards");
    return p;
}

std::vector<Move> Legal(const Position& p) {
    std::vector<Move> moves;
    // Outside Play the list is empty, which is not an error.
    if (!p.InPlay())
        return moves;
    for (Card card : p.Hand()) {
        // Giving is offered for each hand card, even one that could capture, so a player in Play
        // who holds a card has a move.
        moves.push_back({MoveKind::Give, card, {}});
        for (std::uint64_t mask : Tablanet::Captures(card, p.board))
            moves.push_back({MoveKind::Take, card, Selected(p.board, mask)});
    }
    return moves;
}

bool IsLegal(const Position& p, const Move& move) {
    if (!p.InPlay() || !p.Hand().Contains(move.card))
        return false;
    if (move.kind == MoveKind::Give)
        return move.captured.Empty();
    for (int i = 0; i < move.captured.Size(); ++i) {
        const Card card = move.captured[i];
        // The search covers the cards before position i and returns begin() + i when it finds
        // none. For captured cards a, b, a it stops at position 0 when i is 2, so the repeated a
        // makes the move illegal.
        if (!p.board.Contains(card) || std::find(move.captured.begin(), move.captured.begin() + i,
                                                 card) != move.captured.begin() + i)
            return false;
    }
    return CanCapture(move.card, move.captured);
}

void ApplyInPlace(Position& p, const Move& move) {
    // Checked before anything is written, so a refused move leaves the position as it was.
    if (!IsLegal(p, move))
        throw RoomError("not a legal Tablanet move for seat " + std::to_string(p.current));
    // The move is just noted here; the cards stay where they are until AdvanceInPlace handles
    // Given or Taken.
    ++p.step;
    p.handCard = move.card;
    if (move.kind == MoveKind::Give) {
        Set(p, State::Given);
        return;
    }
    Set(p, State::Taken);
    // The player's order is kept, and the cards later enter the team pile in that order.
    p.boardCards = move.captured;
}

void AdvanceInPlace(Position& p, std::int32_t seed, CardMoves* moves) {
    switch (p.GetState()) {
        case State::Start:
            // The seed argument counts in this state alone. Shuffle reads the stored p.seed, so
            // the seed has to be in the position before that step.
            p.seed = seed;
            Set(p, State::Shuffle);
            break;
        case State::Shuffle:
            p.ShuffleDeck(p.seed);
            // Cards leave the front of the deck, and the board gets its cards before the first
            // hands are dealt. Swapping the two would change which cards each seat receives.
            for (int i = 0; i < kBoardAtStart && !p.deck.Empty(); ++i) {
                const Card card = p.deck.PopFront();
                p.board.PushBack(card);
                Record(moves, card, PileRef::Deck(), PileRef::Board());
            }
            Set(p, State::Deal);
            break;
        case State::Deal:
            // Each pass goes once round the table from the leader, one packet per seat. With
            // leader 1 of four seats the order is 1, 2, 3, 0. An empty deck ends the dealing early
            // without an error.
            for (int pass = 0; pass < kPasses; ++pass) {
                int seat = p.first;
                for (int i = 0; i < p.players; ++i, seat = p.Right(seat))
                    for (int c = 0; c < kDealPacket && !p.deck.Empty(); ++c) {
                        const Card card = p.deck.PopFront();
                        p.HandOf(seat).PushBack(card);
                        Record(moves, card, PileRef::Deck(), PileRef::Hand(seat));
                    }
            }
            Set(p, State::Play);
            break;
        case State::Given:
        case State::Taken: {
            Pile& hand = p.Hand();
            // A position read from a room may name a hand card that the seat does not hold, so the
            // index is checked before the removal.
            const int index = hand.IndexOf(p.handCard);
            if (index < 0)
                throw RoomError("Tablanet: " + CardName(p.handCard) +
                                " is not in the hand of seat " + std::to_string(p.current));
            hand.RemoveAt(index);
            if (p.GetState() == State::Given) {
                p.board.PushBack(p.handCard);
                Record(moves, p.handCard, PileRef::Hand(p.current), PileRef::Board());
            } else {
                const int team = TeamPiles::TeamOf(p.current);
                Pile& pile = p.teams.Of(team);
                // The capturing card goes on the pile first, then the captured ones.
                pile.PushBack(p.handCard);
                Record(moves, p.handCard, PileRef::Hand(p.current), PileRef::Team(team));
                for (Card card : p.boardCards) {
                    // Looked up anew for each card, because every removal can shift the positions
                    // of the cards behind it.
                    const int at = p.board.IndexOf(card);
                    if (at < 0)
                        throw RoomError("Tablanet: " + CardName(card) + " is not on the board");
                    pile.PushBack(p.board.RemoveAt(at));
                    Record(moves, card, PileRef::Board(), PileRef::Team(team));
                }
                // Judged on what is left of the board, so it has to follow the removal of the
                // captured cards.
                if (CaptureRules::IsTabla(p.board.Size()))
                    ++p.tables[static_cast<std::size_t>(team)];
                // Set on captures alone, so a give leaves the last capturer in place. It must come
                // before AnnounceNext, which changes p.current.
                p.last = p.current;
            }
            AnnounceNext(p);
            break;
        }
        case State::End: {
            // The remaining cards go to the side of the last capturer before scoring, so they
            // count for it, but they add no tabla.
            if (!p.board.Empty()) {
                const int team = TeamPiles::TeamOf(p.last);
                Pile& pile = p.teams.Of(team);
                for (Card card : p.board) {
                    pile.PushBack(card);
                    Record(moves, card, PileRef::Board(), PileRef::Team(team), MoveStyle::Instant);
                }
                p.board.Clear();
            }
            // The takes hold their own copies of the faces and the tabla counts, since the tables
            // are reset and the piles emptied below.
            std::array<TeamTake, 2> takes;
            for (int team = 0; team < 2; ++team)
                takes[static_cast<std::size_t>(team)] = {Faces(p.teams.Of(team)),
                                                         p.tables[static_cast<std::size_t>(team)]};
            const auto scores = Scoring::GetTeamsScore(takes);
            p.tables = {0, 0};
            // Partners share a pile: with four seats, seat 0 moves the pile of team 0 to the deck
            // and clears it, so seat 2 finds it empty and no card returns twice. The points are
            // still added for both seats.
            for (int seat = 0; seat < p.players; ++seat) {
                const int team = TeamPiles::TeamOf(seat);
                Pile& pile = p.teams.Of(team);
                for (Card card : pile) {
                    p.deck.PushBack(card);
                    Record(moves, card, PileRef::Team(team), PileRef::Deck(), MoveStyle::Instant);
                }
                pile.Clear();
                p.points[static_cast<std::size_t>(seat)] +=
                    scores[static_cast<std::size_t>(TeamPiles::TeamOf(seat))];
            }
            // The lead passes to the right. Resetting last to the new leader gives the board to
            // the leader's side if nobody captures in the next game.
            p.first = p.current = p.last = p.Right(p.first);
            Set(p, State::Start);
            break;
        }
        // Play is left through ApplyInPlace, and Vote has no step here. The throw comes before the
        // step count rises.
        case State::Play:
        case State::Vote:
            throw RoomError("Tablanet state " + std::to_string(p.state) + " is not a transition");
    }
    ++p.step;
}

RoomProperties Writes(const Position& before, const Position& after) {
    RoomProperties write = StepWrite(before, after);
    // The state being left decides which fields the step can have changed, and just those are
    // added to the step and state.
    switch (before.GetState()) {
        case State::Start:
            write["seed"] = after.seed;
            break;
        case State::Shuffle:
            after.WriteDeck(write);
            after.WriteBoard(write);
            break;
        case State::Deal:
            after.WriteHands(write);
            after.WriteDeck(write);
            break;
        case State::Play:
            // These fields are what FromRoom needs to rebuild a Given or Taken position.
            if (after.GetState() == State::Given || after.GetState() == State::Taken)
                write["handCard"] = CardName(after.handCard);
            if (after.GetState() == State::Taken)
                write["boardCards"] = PileValue(after.boardCards);
            break;
        case State::Given:
        case State::Taken: {
            // The hand belongs to before.current, because after.current is already the next seat.
            after.WriteHand(write, before.current);
            after.WriteBoard(write);
            if (before.GetState() == State::Taken) {
                const int team = TeamPiles::TeamOf(before.current);
                after.teams.Write(write, team);
                // The tabla count is written just when this capture raised it.
                if (after.tables != before.tables)
                    write[team == 0 ? "tablesFirst" : "tablesSecond"] =
                        after.tables[static_cast<std::size_t>(team)];
                write["last"] = after.last;
            }
            after.WriteCurrent(write);
            break;
        }
        case State::End:
            write["tablesFirst"] = 0;
            write["tablesSecond"] = 0;
            // An empty board stays empty through the end of the game, so it needs no write.
            if (!before.board.Empty())
                after.WriteBoard(write);
            for (int team = 0; team < 2; ++team)
                after.teams.Write(write, team);
            after.WriteDeck(write);
            write["first"] = after.first;
            after.WriteCurrent(write);
            write["last"] = after.last;
            for (int seat = 0; seat < after.players; ++seat)
                after.WritePoints(write, seat);
            break;
        case State::Vote:
            break;
    }
    return write;
}

Move Bot(const Position& p, Utils::SubtractiveRandom& random) {
    const auto hand = Faces(p.Hand());
    // Faces keeps the pile order, so the indices in the bot's answer fit the hand and the board
    // directly. The draws come from the caller's generator and advance it.
    const auto move = BotRules::GetBotMove(hand, Faces(p.board), CaptureRules::TurnTime(p.speed),
                                           [&random] { return random.Sample(); });
    if (!move.take)
        return {MoveKind::Give, p.Hand()[static_cast<int>(move.giveIndex)], {}};
    Move take{MoveKind::Take, p.Hand()[static_cast<int>(move.take->handIndex)], {}};
    for (std::size_t index : move.take->boardIndices)
        take.captured.PushBack(p.board[static_cast<int>(index)]);
    return take;
}

}  // namespace Rules::Tablanet
