/*
 * Runs a game of Sevens as a state machine over a Position. Players' decisions enter through
 * ApplyInPlace, which only records them, and AdvanceInPlace then carries out the automatic steps:
 * shuffling, dealing, moving the played card, collecting a trick and scoring. Writes compares the
 * positions before and after one such step and yields the room keys that it changed. The order of
 * the states matters, since each step relies on what the previous one left in the board, the
 * current seat and the leader.
 */
#include "rules/sevens/position.hpp"

#include <algorithm>
#include <string>

#include "rules/sevens/bot_rules.hpp"
#include "rules/sevens/game_end_rules.hpp"
#include "rules/sevens/trick_rules.hpp"

namespace Rules::Sevens {

namespace {

bool Continues(const Position& p, Card card) {
    return TrickRules::IsContinuationCard(FaceOf(card), Faces(p.board));
}

int RoundWinner(const Position& p) {
    const auto seat = TrickRules::GetRoundWinner(Faces(p.board), p.first, p.players);
    if (!seat)
        throw RoomError("Sevens: no trick on the board to take");
    return *seat;
}

}  // namespace

Position Initial(int players) {
    Position p;
    p.players = players;
    Set(p, State::GameStart);
    for (int suit = 0; suit < Cards::kSuitCount; ++suit)
        for (int rank = static_cast<int>(Cards::CardRank::Seven); rank < kRanks; ++rank)
            p.deck.PushBack(
                MakeCard(static_cast<Cards::CardSuit>(suit), static_cast<Cards::CardRank>(rank)));
    return p;
}

RoomProperties InitialRoom() {
    const Position p = Initial(2);
    return {{"step", 0},  {"state", static_cast<int>(State::GameStart)},
            {"first", 0}, {"current", 0},
            {"last", 0},  {"Deck", PileValue(p.deck)}};
}

Position FromRoom(const RoomProperties& room, int players) {
    Position p;
    static_cast<Table&>(p) = Table::FromRoom(room, players);
    p.first = IntOr(room, "first", 0);
    p.last = IntOr(room, "last", 0);
    if (p.first < 0 || p.first >= players || p.last < 0 || p.last >= players)
        throw RoomError("Sevens: \"first\" or \"last\" outside the table");
    p.teams.Read(room);
    // All four hands are checked whatever the number of players, so a card left in an unused
    // seat's hand still counts as a duplicate.
    RequireEachCardOnce({&p.deck, &p.board, &p.hands[0], &p.hands[1], &p.hands[2], &p.hands[3],
                         &p.teams.Of(0), &p.teams.Of(1)});
    // The card is read only in Played, where it is required; in other states the key may be absent
    // without an error.
    if (p.GetState() == State::Played)
        p.card = CardAt(room, "card");
    return p;
}

std::vector<Move> Legal(const Position& p) {
    std::vector<Move> moves;
    if (p.GetState() == State::Play) {
        for (Card card : p.Hand())
            moves.push_back({MoveKind::Card, card});
    } else if (p.GetState() == State::PlayOrSurrend && !p.board.Empty()) {
        // The leader may go on only with a card that continues the trick. Giving up is added
        // unconditionally below, so this state offers a move even when no card fits.
        for (Card card : p.Hand())
            if (Continues(p, card))
                moves.push_back({MoveKind::Card, card});
        moves.push_back({MoveKind::Surrend});
    }
    return moves;
}

bool IsLegal(const Position& p, const Move& move) {
    const auto moves = Legal(p);
    return std::find(moves.begin(), moves.end(), move) != moves.end();
}

void ApplyInPlace(Position& p, const Move& move) {
    if (!IsLegal(p, move))
        throw RoomError("not a legal Sevens move for seat " + std::to_string(p.current));
    // The card stays in the hand for now; the Played step of AdvanceInPlace moves it to the board.
    ++p.step;
    if (move.kind == MoveKind::Surrend) {
        Set(p, State::Surrended);
        return;
    }
    Set(p, State::Played);
    p.card = move.card;
}

void AdvanceInPlace(Position& p, std::int32_t seed, CardMoves* moves) {
    switch (p.GetState()) {
        case State::GameStart:
            p.seed = seed;
            Set(p, State::Shuffle);
            break;
        case State::Shuffle:
            p.ShuffleDeck(p.seed);
            Set(p, State::RoundStart);
            break;
        case State::RoundStart: {
            // The share is fixed before any card leaves the deck, because the deck shrinks while
            // dealing. The leader's hand size stands for every seat's. With a share of 3, the
            // leader gets the deck's first three cards and the next seat the three after them.
            const int each =
                TrickRules::CardsToDeal(p.deck.Size(), p.HandOf(p.first).Size(), p.players);
            int seat = p.first;
            for (int i = 0; i < p.players; ++i, seat = p.Right(seat))
                for (int n = 0; n < each && !p.deck.Empty(); ++n) {
                    const Card card = p.deck.PopFront();
                    p.HandOf(seat).PushBack(card);
                    Record(moves, card, PileRef::Deck(), PileRef::Hand(seat));
                }
            Set(p, State::Play);
            break;
        }
        case State::Played: {
            Pile& hand = p.Hand();
            const int index = hand.IndexOf(p.card);
            // A room can name a card that its player does not hold. The check comes before any
            // change, so the position is untouched when it throws.
            if (index < 0)
                throw RoomError("Sevens: " + CardName(p.card) + " is not in the hand of seat " +
                                std::to_string(p.current));
            p.board.PushBack(hand.RemoveAt(index));
            Record(moves, p.card, PileRef::Hand(p.current), PileRef::Board());
            // The turn passes on first, so GetAfterPlay judges the board with the seat that would
            // play next.
            p.current = p.Right(p.current);
            switch (TrickRules::GetAfterPlay(Faces(p.board), p.first, p.current, p.players)) {
                case AfterPlay::Play:
                    Set(p, State::Play);
                    break;
                case AfterPlay::PlayOrSurrend:
                    Set(p, State::PlayOrSurrend);
                    break;
                case AfterPlay::RoundEnd:
                    Set(p, State::RoundEnd);
                    break;
            }
            break;
        }
        case State::Surrended:
            Set(p, State::RoundEnd);
            break;
        case State::RoundEnd: {
            // The winner has to be found while the trick is still on the board, which is cleared
            // further down.
            const int winner = RoundWinner(p);
            const bool lastTrick = TrickRules::IsLastTrick(p.HandOf(p.first).Size(), p.deck.Size());
            const int team = TeamPiles::TeamOf(winner);
            Pile& pile = p.teams.Of(team);
            for (Card card : p.board) {
                pile.PushBack(card);
                Record(moves, card, PileRef::Board(), PileRef::Team(team));
            }
            p.board.Clear();
            // The last trick's taker is kept in last, because GameEnd needs it to settle an even
            // split. After any other trick the taker leads and is first to be dealt to.
            if (lastTrick) {
                p.last = winner;
                Set(p, State::GameEnd);
            } else {
                p.first = p.current = winner;
                Set(p, State::RoundStart);
            }
            break;
        }
        case State::GameEnd: {
            std::vector<std::vector<Cards::CardName::Parsed>> piles{Faces(p.teams.Of(0)),
                                                                    Faces(p.teams.Of(1))};
            // The result is worked out before the loop below empties the team piles into the deck.
            const auto won = GameEndRules::GetWinner(piles, p.last);
            const int winningTeam = won.team.value_or(TeamPiles::TeamOf(p.last));
            // The loop goes by seat, so teammates reach the same pile more than once. Clearing it
            // after the first visit keeps its cards from entering the deck twice.
            for (int seat = 0; seat < p.players; ++seat) {
                const int team = TeamPiles::TeamOf(seat);
                Pile& pile = p.teams.Of(team);
                for (Card card : pile) {
                    p.deck.PushBack(card);
                    Record(moves, card, PileRef::Team(team), PileRef::Deck(), MoveStyle::Instant);
                }
                pile.Clear();
            }
            for (int seat = 0; seat < p.players; ++seat)
                if (TeamPiles::TeamOf(seat) == winningTeam)
                    p.points[static_cast<std::size_t>(seat)] += GameEndRules::kPointsPerWin;
            p.first = p.current = winningTeam;  // the winners' lowest seat leads
            Set(p, State::GameStart);
            break;
        }
        case State::Play:
        case State::PlayOrSurrend:
        case State::Vote:
            throw RoomError("Sevens state " + std::to_string(p.state) + " is not a transition");
    }
    // Every completed transition counts as one step; a state that throws above does not reach this
    // line.
    ++p.step;
}

RoomProperties Writes(const Position& before, const Position& after) {
    RoomProperties write = StepWrite(before, after);
    // The state before the step tells which transition ran, and so which keys can have changed.
    switch (before.GetState()) {
        case State::GameStart:
            write["seed"] = after.seed;
            break;
        case State::Shuffle:
            after.WriteDeck(write);
            break;
        case State::RoundStart:
            after.WriteHands(write);
            after.WriteDeck(write);
            break;
        case State::Play:
        case State::PlayOrSurrend:
            // A surrender needs no card; the new state alone expresses it.
            if (after.GetState() == State::Played)
                write["card"] = CardName(after.card);
            break;
        case State::Played:
            // The hand that lost the card belongs to the old current seat, since the turn has
            // already moved on in after.
            after.WriteHand(write, before.current);
            after.WriteBoard(write);
            after.WriteCurrent(write);
            break;
        case State::Surrended:
            break;
        case State::RoundEnd: {
            // Taken from before, as the board in after is already empty. Only the taker's team
            // pile has grown, so the other one is not written.
            const int winner = RoundWinner(before);
            after.teams.Write(write, TeamPiles::TeamOf(winner));
            after.WriteBoard(write);
            if (after.GetState() == State::GameEnd) {
                write["last"] = after.last;
            } else {
                write["first"] = after.first;
                after.WriteCurrent(write);
            }
            break;
        }
        case State::GameEnd:
            for (int team = 0; team < 2; ++team)
                after.teams.Write(write, team);
            after.WriteDeck(write);
            write["first"] = after.first;
            after.WriteCurrent(write);
            // GameEnd set first to the winning team's number, so it can be compared with a team
            // here. Only the winners' points changed.
            for (int seat = 0; seat < after.players; ++seat)
                if (TeamPiles::TeamOf(seat) == after.first)
                    after.WritePoints(write, seat);
            break;
        case State::Vote:
            break;
    }
    return write;
}

Move Bot(const Position& p, Utils::SubtractiveRandom& random) {
    // The bot rules answer with positions in this list, which are used below to index p.Hand(), so
    // both must have the same order.
    const auto hand = Faces(p.Hand());
    const auto board = Faces(p.board);
    if (p.GetState() == State::PlayOrSurrend) {
        const auto move =
            BotRules::GetBotLeaderMove(hand, board, [&random] { return random.Sample(); });
        // No card from the rules means the bot gives the trick up, a move that Legal offers
        // whenever this state has a trick on the board.
        if (!move)
            return {MoveKind::Surrend};
        return {MoveKind::Card, p.Hand()[static_cast<int>(*move)]};
    }
    const std::size_t index = BotRules::GetBotPlay(hand, board, p.first, p.current, p.players);
    return {MoveKind::Card, p.Hand()[static_cast<int>(index)]};
}

}  // namespace Rules::Sevens
