/*
 * Runs the card game Remi over a Position value, leaving the judgement of melds to
 * Games::Remi::Melds. A turn goes from Take through Took to Play, where each choice passes through
 * Played: a meld or lay-off returns to Play, while a discard hands the turn on or ends the game.
 * ApplyInPlace only records the choice in tookCard or played; AdvanceInPlace moves the cards.
 * Writes turns each step into room fields and FromRoom rebuilds the position from them, so the two
 * must agree on field names and on the meaning of the meld number.
 */
#include "rules/remi/position.hpp"

#include <algorithm>
#include <string>

#include "games/remi/rules/melds.hpp"
#include "rules/shedding/shedding.hpp"

namespace Rules::Remi {

namespace {

using Games::Remi::MeldCard;
using Games::Remi::Melds;

// Keeps the order of the cards, so the indexes that Melds returns for the faces also fit the card
// list they came from.
std::vector<MeldCard> Faces(const std::vector<Card>& cards) {
    std::vector<MeldCard> faces;
    for (Card card : cards)
        faces.push_back(FaceOf(card));
    return faces;
}

std::vector<Card> Cards(const Pile& pile) {
    return {pile.begin(), pile.end()};
}

std::vector<Card> FromFaces(const std::vector<MeldCard>& faces) {
    std::vector<Card> cards;
    for (const MeldCard& face : faces)
        cards.push_back(MakeCard(face.suit, face.rank));
    return cards;
}

// Gives the hand index of the card taken from the board this turn. The result is empty if none was
// taken, and also once that card has been melded or laid off, since boardCard itself stays set
// until the next Took.
std::optional<int> BoardCardAt(const Position& p) {
    if (!p.boardCard)
        return std::nullopt;
    const int at = p.Hand().IndexOf(*p.boardCard);
    return at >= 0 ? std::optional(at) : std::nullopt;
}

// Translates the cards to hand indexes for Melds. A card not held would come through as -1, so
// callers test InHand first or pass cards taken from the hand itself.
bool LeavesADiscard(const Position& p, const std::vector<Card>& cards) {
    std::vector<int> played;
    for (Card card : cards)
        played.push_back(p.Hand().IndexOf(card));
    return Melds::LeavesADiscard(p.Hand().Size(), played, BoardCardAt(p));
}

// A card listed twice fails as well: for 5, 5 the count is 2, so one held card cannot stand for
// two in a meld.
bool InHand(const Position& p, const std::vector<Card>& cards) {
    for (Card card : cards)
        if (!p.Hand().Contains(card) || std::count(cards.begin(), cards.end(), card) != 1)
            return false;
    return true;
}

// The order of the list matters: melds, then lay-offs, then discards. Bot relies on it by playing
// the first entry that is not a discard.
std::vector<Move> PlayMoves(const Position& p) {
    std::vector<Move> moves;
    const std::vector<Card> hand = Cards(p.Hand());
    for (const std::vector<int>& at : Melds::MeldsIn(Faces(hand))) {
        std::vector<Card> cards;
        for (int i : at)
            cards.push_back(hand[static_cast<std::size_t>(i)]);
        // A new meld is numbered by the current count, which is the index it gets once LayDown
        // appends it: with two melds on the table it is 2.
        if (LeavesADiscard(p, cards))
            moves.push_back({std::nullopt, Action::Meld, cards, static_cast<int>(p.melds.size())});
    }
    for (Card card : hand)
        for (int m = 0; m < static_cast<int>(p.melds.size()); ++m)
            if (Melds::LayOff(Faces(Cards(p.melds[static_cast<std::size_t>(m)])), FaceOf(card)) &&
                LeavesADiscard(p, {card}))
                moves.push_back({card, Action::LayOff, {}, m});
    for (Card card : hand)
        if (card != p.boardCard)
            moves.push_back({card, Action::Discard, {}, -1});
    return moves;
}

// Checks a move from outside field by field, including the fields its action leaves unused. The
// order of the tests matters: the meld number is checked against the range before it indexes
// p.melds, and card is tested before it is dereferenced.
bool IsPlayLegal(const Position& p, const Move& move) {
    switch (move.action) {
        case Action::Meld:
            return move.meld == static_cast<int>(p.melds.size()) && !move.card &&
                   InHand(p, move.cards) && Melds::AsMeld(Faces(move.cards)) &&
                   static_cast<int>(p.melds.size()) < kMaxMelds && LeavesADiscard(p, move.cards);
        case Action::LayOff:
            return move.card && move.cards.empty() && move.meld >= 0 &&
                   move.meld < static_cast<int>(p.melds.size()) && InHand(p, {*move.card}) &&
                   Melds::LayOff(Faces(Cards(p.melds[static_cast<std::size_t>(move.meld)])),
                                 FaceOf(*move.card)) &&
                   LeavesADiscard(p, {*move.card});
        case Action::Discard:
            return move.card && move.cards.empty() && move.meld == -1 && InHand(p, {*move.card}) &&
                   move.card != p.boardCard;
        case Action::Take:
            break;
    }
    return false;
}

// The card must be in the hand, because a -1 from IndexOf would go straight into RemoveAt.
// AdvanceInPlace runs IsPlayLegal before it gets here.
void RemoveFromHand(Position& p, Card card) {
    p.Hand().RemoveAt(p.Hand().IndexOf(card));
}

// Lays the cards down as meld `m` (new or grown), in table order.
void LayDown(Position& p, int m, const std::vector<Card>& cards, CardMoves* moves) {
    // A number equal to the count opens a new, empty meld, so laying a new meld and growing an old
    // one share the code below.
    if (m == static_cast<int>(p.melds.size()))
        p.melds.emplace_back();
    Pile& meld = p.melds[static_cast<std::size_t>(m)];
    std::vector<Card> all = Cards(meld);
    all.insert(all.end(), cards.begin(), cards.end());
    for (Card card : cards)
        Record(moves, card, PileRef::Hand(p.current), PileRef::Meld(m));
    // Old and new cards are judged together and the meld is rewritten in the order AsMeld returns,
    // so an added card takes its place in that order rather than simply the end.
    const auto arranged = Melds::AsMeld(Faces(all));
    if (!arranged)
        throw RoomError("Remi: not a meld");
    meld.Clear();
    for (Card card : FromFaces(*arranged))
        meld.PushBack(card);
}

// "Meld0", ... until the first missing or empty one.
std::vector<Pile> MeldsAt(const RoomProperties& room) {
    std::vector<Pile> melds;
    for (int m = 0; m < kMaxMelds; ++m) {
        const auto it = room.find(MeldKey(m));
        // Melds are numbered without gaps, so the first key that is absent or null ends the
        // search. An empty pile does the same below, which is how the blank melds written at the
        // end of a game read as none.
        if (it == room.end() || std::holds_alternative<std::monostate>(it->second))
            break;
        Pile meld = PileAt(room, MeldKey(m));
        if (meld.Empty())
            break;
        if (!Melds::AsMeld(Faces(Cards(meld))))
            throw RoomError("Remi: " + MeldKey(m) + " is not a meld");
        melds.push_back(meld);
    }
    return melds;
}

}  // namespace

std::string MeldKey(int meld) {
    return "Meld" + std::to_string(meld);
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
            {"Deck", PileValue(p.deck)}};
}

Position FromRoom(const RoomProperties& room, int players) {
    Position p;
    static_cast<Table&>(p) = Table::FromRoom(room, players);
    p.melds = MeldsAt(room);
    p.refills = IntOr(room, "refills", 0);
    if (p.refills < 0 || p.refills > Melds::kRefills)
        throw RoomError("Remi: refills " + std::to_string(p.refills) + " out of range");
    // The pointers refer to piles inside p, so p.melds must not grow while this list is in use.
    std::vector<const Pile*> piles = {&p.deck, &p.board};
    for (int s = 0; s < p.players; ++s)
        piles.push_back(&p.HandOf(s));
    for (const Pile& meld : p.melds)
        piles.push_back(&meld);
    if (!p.melds.empty()) {
        // Table::FromRoom checked the other piles; a meld may not repeat one of their cards.
        std::vector<int> seen(kFullDeck, 0);
        for (const Pile* pile : piles)
            for (Card card : *pile)
                if (++seen[card] > 1)
                    throw RoomError("Remi: " + CardName(card) + " lies in two piles");
    }
    // Without a name tookCard stays unset, which stands for a take with both piles empty.
    if (p.GetState() == State::Took) {
        const std::string name = TextOr(room, "dropCard");
        if (!name.empty())
            p.tookCard = CardAt(room, "dropCard");
    }
    if (p.GetState() == State::Play || p.GetState() == State::Played) {
        const std::string name = TextOr(room, "boardCard");
        if (!name.empty())
            p.boardCard = CardAt(room, "boardCard");
    }
    if (p.GetState() == State::Played) {
        Move move;
        // The number tells the kind of play. With two melds on the table -1 is a discard, 0 or 1 a
        // lay-off and 2 a new meld. A missing field gives -2, which ends up as a Meld that
        // IsPlayLegal refuses, since it cannot equal the count.
        move.meld = IntOr(room, "meld", -2);
        const auto it = room.find("playCards");
        if (it == room.end() || !std::holds_alternative<std::vector<std::string>>(it->second))
            throw RoomError("Remi: Played without its cards");
        for (const std::string& name : std::get<std::vector<std::string>>(it->second))
            move.cards.push_back(ParseCard(name));
        if (move.meld == -1 || (move.meld >= 0 && move.meld < static_cast<int>(p.melds.size()))) {
            // The room stores each play as a list of names; a discard or lay-off keeps its single
            // card in move.card instead, and IsPlayLegal expects cards to be empty for them.
            if (move.cards.size() != 1)
                throw RoomError("Remi: a discard or a lay-off is one card");
            move.card = move.cards[0];
            move.cards.clear();
            move.action = move.meld == -1 ? Action::Discard : Action::LayOff;
        } else {
            move.action = Action::Meld;
        }
        p.played = move;
    }
    return p;
}

std::vector<Move> Legal(const Position& p) {
    std::vector<Move> moves;
    if (p.GetState() == State::Play)
        return PlayMoves(p);
    if (!p.InPlay())
        return moves;
    if (p.deck.Empty() && p.board.Empty()) {
        moves.push_back(Move::TakeOf(std::nullopt));
        return moves;
    }
    if (!p.deck.Empty()) {
        moves.push_back(Move::TakeOf(p.deck.Front()));
        // With one card left front and back are the same card, so it is offered once.
        if (p.deck.Size() > 1)
            moves.push_back(Move::TakeOf(p.deck.Back()));
    }
    if (!p.board.Empty())
        moves.push_back(Move::TakeOf(p.board.Back()));
    return moves;
}

bool IsLegal(const Position& p, const Move& move) {
    // Plays are checked directly instead of being looked up in the list, so the cards of a meld
    // need not come in the order PlayMoves would give them.
    if (p.GetState() == State::Play)
        return IsPlayLegal(p, move);
    const auto moves = Legal(p);
    return std::find(moves.begin(), moves.end(), move) != moves.end();
}

void ApplyInPlace(Position& p, const Move& move) {
    if (!IsLegal(p, move))
        throw RoomError("not a legal Remi move for seat " + std::to_string(p.current) +
                        " in state " + std::to_string(p.state) + ": action " +
                        std::to_string(static_cast<int>(move.action)) + ", " +
                        std::to_string(move.cards.size()) + " cards, meld " +
                        std::to_string(move.meld) + ", hand " + std::to_string(p.Hand().Size()));
    ++p.step;
    // Play leads to Played and a take leads to Took; no card moves until AdvanceInPlace handles
    // that state.
    if (p.GetState() == State::Play) {
        p.played = move;
        Set(p, State::Played);
        return;
    }
    p.tookCard = move.card;
    Set(p, State::Took);
}

void AdvanceInPlace(Position& p, std::int32_t seed, CardMoves* moves) {
    switch (p.GetState()) {
        case State::Start:
            p.seed = seed;
            Set(p, State::Shuffle);
            break;
        case State::Shuffle: {
            p.ShuffleDeck(p.seed);
            const int leader = p.current;
            auto deal = [&](Pile& to, PileRef ref) {
                const Card card = p.deck.PopFront();
                to.PushBack(card);
                Record(moves, card, PileRef::Deck(), ref);
            };
            int seat = leader;
            // Each seat gets its whole hand in one go, starting with the leader. The leader then
            // gets one card more and one goes to the board, each only if the deck still has a
            // card.
            for (int i = 0; i < p.players; ++i, seat = p.Right(seat))
                for (int n = 0; n < CardsNeeded(p.players) && !p.deck.Empty(); ++n)
                    deal(p.HandOf(seat), PileRef::Hand(seat));
            if (!p.deck.Empty())
                deal(p.HandOf(leader), PileRef::Hand(leader));
            if (!p.deck.Empty())
                deal(p.board, PileRef::Board());
            Set(p, State::Take);
            break;
        }
        case State::Took:
            // Forgets the previous turn's board card first, so that only a take from the board in
            // this step sets it again.
            p.boardCard.reset();
            if (p.tookCard) {
                const Card card = *p.tookCard;
                if (const int at = p.deck.IndexOf(card); at >= 0) {
                    p.Hand().PushBack(p.deck.RemoveAt(at));
                    Record(moves, card, PileRef::Deck(), PileRef::Hand(p.current));
                } else if (const int on = p.board.IndexOf(card); on >= 0) {
                    p.Hand().PushBack(p.board.RemoveAt(on));
                    Record(moves, card, PileRef::Board(), PileRef::Hand(p.current));
                    p.boardCard = card;
                } else {
                    throw RoomError("Remi: " + CardName(card) +
                                    " lies neither in the deck nor on the board");
                }
            }
            // Tested after the take, because that take may have removed the last deck card. Once
            // the refills are used up the deck stays empty, and the next discard ends the game.
            if (p.deck.Empty() && p.board.Size() > 1 && p.refills < Melds::kRefills) {
                ++p.refills;
                const Card top = p.board.Back();
                for (int i = 0; i + 1 < p.board.Size(); ++i) {
                    // Appending keeps the board's order: board a, b, c, top becomes deck a, b, c
                    // with top left on the board.
                    p.deck.PushBack(p.board[i]);
                    Record(moves, p.board[i], PileRef::Board(), PileRef::Deck());
                }
                p.board.Clear();
                p.board.PushBack(top);
            }
            Set(p, State::Play);
            break;
        case State::Played: {
            if (!p.played)
                throw RoomError("Remi: Played without a play");
            const Move move = *p.played;
            // Play is the default outcome: after a meld or lay-off with cards left, no branch
            // below changes it and the same seat goes on.
            Set(p, State::Play);
            // Checked again because the play may have been read from the room, where FromRoom
            // tests only its shape and not whether the hand holds the cards.
            if (!IsPlayLegal(p, move))
                throw RoomError("Remi: the play is not allowed");
            bool turnEnds = false;
            if (move.action == Action::Meld) {
                for (Card card : move.cards)
                    RemoveFromHand(p, card);
                LayDown(p, move.meld, move.cards, moves);
            } else if (move.action == Action::LayOff) {
                RemoveFromHand(p, *move.card);
                LayDown(p, move.meld, {*move.card}, moves);
            } else {
                RemoveFromHand(p, *move.card);
                p.board.PushBack(*move.card);
                Record(moves, *move.card, PileRef::Hand(p.current), PileRef::Board());
                turnEnds = true;
            }
            p.played.reset();
            // An empty hand comes first: the seat that went out stays current as the winner, even
            // if its discard also meets an empty deck.
            if (p.Hand().Empty()) {
                Set(p, State::End);
            } else if (turnEnds && p.deck.Empty()) {
                // The deck has run out for good: the lowest hand wins.
                std::vector<std::vector<MeldCard>> hands;
                // Hands are listed by seat, so the index LowestHand returns can serve directly as
                // the new current seat.
                for (int seat = 0; seat < p.players; ++seat)
                    hands.push_back(Faces(Cards(p.HandOf(seat))));
                p.current = Melds::LowestHand(hands, p.Right(p.current));
                Set(p, State::End);
            } else if (turnEnds) {
                p.current = p.Right(p.current);
                Set(p, State::Take);
            }
            break;
        }
        case State::End:
            Shedding::EndGame(p, moves);
            // The melds follow the board into the deck, in the order they were laid down.
            for (std::size_t m = 0; m < p.melds.size(); ++m)
                for (Card card : p.melds[m]) {
                    p.deck.PushBack(card);
                    Record(moves, card, PileRef::Meld(static_cast<int>(m)), PileRef::Deck(),
                           MoveStyle::Instant);
                }
            p.melds.clear();
            p.refills = 0;
            Set(p, State::Start);
            break;
        case State::Take:
        case State::Play:
        case State::Vote:
            throw RoomError("Remi state " + std::to_string(p.state) + " is not a transition");
    }
    ++p.step;
}

RoomProperties Writes(const Position& before, const Position& after) {
    RoomProperties write = StepWrite(before, after);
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
            // Asked of the position before the step, since by now the card has left its pile for
            // the hand.
            const bool fromDeck = before.tookCard && before.deck.Contains(*before.tookCard);
            if (before.tookCard) {
                if (fromDeck)
                    after.WriteDeck(write);
                else
                    after.WriteBoard(write);
                after.WriteHand(write, before.current);
            }
            // The board refilled the emptied deck, keeping its top card.
            if (after.refills != before.refills) {
                // A refill changes both piles, whichever one the card came from, so both are
                // written here. Writing one of them a second time just stores the same final
                // value.
                after.WriteBoard(write);
                after.WriteDeck(write);
                write["refills"] = after.refills;
            }
            // Written on each take, also when empty, so that a board card from an earlier turn
            // does not keep blocking a discard.
            write["boardCard"] = after.boardCard ? CardName(*after.boardCard) : std::string();
            break;
        }
        case State::Play: {
            const Move& move = *after.played;
            std::vector<std::string> names;
            // The single card of a discard or lay-off goes out as a list of one, the form FromRoom
            // takes apart again with the help of the meld number.
            for (Card card : move.card ? std::vector<Card>{*move.card} : move.cards)
                names.push_back(CardName(card));
            write["meld"] = move.meld;
            write["playCards"] = names;
            break;
        }
        case State::Played: {
            // before.current is the seat that played; after a discard after.current may be another
            // one.
            after.WriteHand(write, before.current);
            const Move& move = *before.played;
            if (move.action == Action::Discard)
                after.WriteBoard(write);
            else
                write[MeldKey(move.meld)] =
                    PileValue(after.melds[static_cast<std::size_t>(move.meld)]);
            // The turn passes, or the deck has run out and names the winner.
            if (after.GetState() == State::Take ||
                (after.GetState() == State::End && move.action == Action::Discard &&
                 !after.HandOf(before.current).Empty()))
                after.WriteCurrent(write);
            break;
        }
        case State::End:
            Shedding::WriteEnd(after, write);
            // Counts the melds of the earlier position, because AdvanceInPlace has already cleared
            // them in the later one. Each key is overwritten with an empty pile so that MeldsAt
            // finds no melds.
            for (std::size_t m = 0; m < before.melds.size(); ++m)
                write[MeldKey(static_cast<int>(m))] = PileValue(Pile());
            write["refills"] = 0;
            break;
        case State::Vote:
            break;
    }
    return write;
}

Move Bot(const Position& p, PositionMemory* memory) {
    if (p.GetState() == State::Play) {
        const std::vector<Move> moves = PlayMoves(p);
        // Largest meld first (the list has them first), then a lay-off.
        for (const Move& move : moves)
            if (move.action != Action::Discard)
                return move;
        // The constant extra value adds nothing to tell positions apart, so the hands, deck, board
        // and seat alone decide what counts as a repeat. Without a memory the count is 0, as on a
        // first visit.
        const int repeats =
            memory != nullptr ? memory->Visit(p, static_cast<int>(Cards::CardSuit::Club)) : 0;
        const int at = Melds::DiscardChoice(Faces(Cards(p.Hand())), BoardCardAt(p), repeats);
        if (at >= 0)
            return {p.Hand()[at], Action::Discard, {}, -1};
        return {};
    }
    if (p.deck.Empty() && p.board.Empty())
        return Move::TakeOf(std::nullopt);
    // The board's card when it fits the hand or a meld: a card that only one seat ever draws
    // from the deck would otherwise keep the others from their meld for ever.
    std::vector<std::vector<MeldCard>> melds;
    for (const Pile& meld : p.melds)
        melds.push_back(Faces(Cards(meld)));
    // The test for an empty board comes first because Back needs a card.
    const bool fits =
        !p.board.Empty() && Melds::Fits(Faces(Cards(p.Hand())), FaceOf(p.board.Back()), melds);
    // With an empty deck the board must hold a card, as the case of both being empty has returned
    // above. Otherwise the board's card is taken only if it fits, and else the back of the deck,
    // which Legal offers too.
    return Move::TakeOf(p.deck.Empty() || fits ? p.board.Back() : p.deck.Back());
}

}  // namespace Rules::Remi
