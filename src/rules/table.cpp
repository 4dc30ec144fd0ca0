/*
 * Reads and writes the part of a room that the games share, and does the deck work on it. FromRoom
 * validates as it reads, so the other methods can index by seat without checks of their own.
 */
#include "rules/table.hpp"

#include <string>
#include <utility>

#include "utils/subtractive_random.hpp"

namespace Rules {

Table Table::FromRoom(const RoomProperties& room, int players) {
    // Checked first, because players bounds the seat loops and divides in Right and Left.
    if (players != 2 && players != 4)
        throw RoomError("a table has 2 or 4 seats, not " + std::to_string(players));
    Table table;
    table.players = players;
    table.step = IntOr(room, "step", 0);
    table.state = IntOr(room, "state", 0);
    table.current = IntOr(room, "current", 0);
    if (table.current < 0 || table.current >= players)
        throw RoomError("seat on turn " + std::to_string(table.current) + " outside the table");
    table.seed = IntOr(room, "seed", 0);
    table.deck = PileAt(room, "Deck");
    table.board = PileAt(room, "Board");
    for (int seat = 0; seat < players; ++seat) {
        table.HandOf(seat) = PileAt(room, HandKey(seat));
        table.points[static_cast<std::size_t>(seat)] = IntOr(room, PointsKey(seat), 0);
    }
    const auto& h = table.hands;
    // With two players, hands 2 and 3 are still empty and add nothing to the check.
    RequireEachCardOnce({&table.deck, &table.board, &h[0], &h[1], &h[2], &h[3]});
    return table;
}

void Table::WriteHand(RoomProperties& write, int seat) const {
    write[HandKey(seat)] = PileValue(HandOf(seat));
}

void Table::WriteHands(RoomProperties& write) const {
    for (int seat = 0; seat < players; ++seat)
        WriteHand(write, seat);
}

void Table::WritePoints(RoomProperties& write, int seat) const {
    write[PointsKey(seat)] = points[static_cast<std::size_t>(seat)];
}

void Table::ShuffleDeck(std::int32_t withSeed) {
    Utils::SubtractiveRandom random(withSeed);
    Card* cards = deck.Data();
    std::int32_t n = deck.Size();
    while (n > 1) {
        // k is drawn while n still counts the unplaced cards, then n drops to the index of the
        // last of them. k may equal that index, and the card then stays put. A deck of 52 takes 51
        // draws, and their order decides the deal.
        const std::int32_t k = random.Next(n);
        --n;
        std::swap(cards[k], cards[n]);
    }
}

void Table::GatherToDeck(int winner, CardMoves* moves) {
    int seat = winner;
    // With winner 2 of four seats the hands go in the order 2, 3, 0, 1. This order fixes the deck
    // that the next shuffle starts from.
    for (int i = 0; i < players; ++i, seat = Right(seat)) {
        Pile& hand = HandOf(seat);
        for (Card card : hand) {
            deck.PushBack(card);
            Record(moves, card, PileRef::Hand(seat), PileRef::Deck(), MoveStyle::Instant);
        }
        hand.Clear();
    }
    for (int i = board.Size() - 1; i >= 0; --i) {
        deck.PushBack(board[i]);
        Record(moves, board[i], PileRef::Board(), PileRef::Deck(), MoveStyle::Instant);
    }
    board.Clear();
}

}  // namespace Rules
