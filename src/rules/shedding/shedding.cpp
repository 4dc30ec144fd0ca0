/*
 * Deals, lays cards and closes a game on a Table, for games that differ in their wild rank. Deal,
 * Lay and EndGame change the table in place and report card moves through `moves`; WriteDeal and
 * WriteEnd then put the resulting piles into room properties. They are tied together by
 * table.current, which is the leader in Deal, the player in Lay and the winner in EndGame and
 * WriteEnd, so the turn must not pass on before the end is written.
 */
#include "rules/shedding/shedding.hpp"

#include <vector>

namespace Rules::Shedding {

void Deal(Table& table, Cards::CardRank wild, CardMoves* moves) {
    const int leader = table.current;
    int turnedUp = 0;
    while (!table.deck.Empty()) {
        const Card card = table.deck.PopFront();
        // Shown on the board first, also a wild card that goes on to the leader.
        Record(moves, card, PileRef::Deck(), PileRef::Board());
        if (RankOf(card) != wild) {
            table.board.PushBack(card);
            break;
        }
        table.HandOf(leader).PushBack(card);
        Record(moves, card, PileRef::Board(), PileRef::Hand(leader));
        ++turnedUp;
    }
    int seat = leader;
    for (int h = 0; h < table.players; ++h, seat = table.Right(seat)) {
        // Wild cards turned up count towards the leader's five: after two of them the leader is
        // dealt 5 - 2 = 3. Cards held before the deal are not counted, so hands must start empty.
        const int count = h == 0 ? kHandSize - turnedUp : kHandSize;
        for (int i = 0; i < count && !table.deck.Empty(); ++i) {
            const Card card = table.deck.PopFront();
            table.HandOf(seat).PushBack(card);
            Record(moves, card, PileRef::Deck(), PileRef::Hand(seat));
        }
    }
}

int BotCardIndex(const Card* acceptable, int count, Cards::CardRank wild) {
    for (int i = 0; i < count; ++i)
        if (RankOf(acceptable[i]) != wild)
            return i;
    return 0;
}

std::array<Cards::CardSuit, Cards::kSuitCount> BotSuits(const Pile& hand) {
    std::array<int, Cards::kSuitCount> counts{};
    std::array<int, Cards::kSuitCount> first{};
    // kCapacity lies past any index in the hand, so suits the hand lacks all tie on it and keep
    // their enum order.
    first.fill(Pile::kCapacity);
    for (int i = 0; i < hand.Size(); ++i) {
        const auto suit = static_cast<std::size_t>(SuitOf(hand[i]));
        if (counts[suit]++ == 0)
            first[suit] = i;
    }
    std::array<Cards::CardSuit, Cards::kSuitCount> order{};
    std::array<bool, Cards::kSuitCount> taken{};
    for (std::size_t place = 0; place < order.size(); ++place) {
        std::size_t best = order.size();
        for (std::size_t s = 0; s < order.size(); ++s) {
            if (taken[s])
                continue;
            // For Heart, Spade, Spade, Heart, Diamond, hearts and spades tie at 2, and hearts win
            // with first index 0 against 1. The order is hearts, spades, diamonds, clubs.
            if (best == order.size() || counts[s] > counts[best] ||
                (counts[s] == counts[best] && first[s] < first[best]))
                best = s;
        }
        taken[best] = true;
        order[place] = static_cast<Cards::CardSuit>(best);
    }
    return order;
}

void Lay(Table& table, Card card, CardMoves* moves) {
    Pile& hand = table.Hand();
    const int index = hand.IndexOf(card);
    // Thrown before either pile changes, so the table stays as it was. Whether the card may go on
    // the top card is not tested here.
    if (index < 0)
        throw RoomError("card " + CardName(card) + " is not in the hand of seat " +
                        std::to_string(table.current));
    hand.RemoveAt(index);
    table.board.PushBack(card);
    Record(moves, card, PileRef::Hand(table.current), PileRef::Board());
}

void EndGame(Table& table, CardMoves* moves) {
    table.GatherToDeck(table.current, moves);
    ++table.points[static_cast<std::size_t>(table.current)];
}

void WriteEnd(const Table& after, RoomProperties& write) {
    after.WriteHands(write);
    after.WriteBoard(write);
    after.WriteDeck(write);
    after.WritePoints(write, after.current);
}

void WriteDeal(const Table& after, RoomProperties& write) {
    after.WriteHands(write);
    after.WriteBoard(write);
    after.WriteDeck(write);
}

}  // namespace Rules::Shedding
