#include "rules/shedding/shedding.hpp"

#include <vector>

namespace Rules::Shedding {

void Deal(Table& table, Cards::CardRank wild) {
    const int leader = table.current;
    int turnedUp = 0;
    while (!table.deck.Empty()) {
        const Card card = table.deck.PopFront();
        if (RankOf(card) != wild) {
            table.board.PushBack(card);
            break;
        }
        table.HandOf(leader).PushBack(card);
        ++turnedUp;
    }
    int seat = leader;
    for (int h = 0; h < table.players; ++h, seat = table.Right(seat)) {
        const int count = h == 0 ? kHandSize - turnedUp : kHandSize;
        for (int i = 0; i < count && !table.deck.Empty(); ++i)
            table.HandOf(seat).PushBack(table.deck.PopFront());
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
            if (best == order.size() || counts[s] > counts[best] ||
                (counts[s] == counts[best] && first[s] < first[best]))
                best = s;
        }
        taken[best] = true;
        order[place] = static_cast<Cards::CardSuit>(best);
    }
    return order;
}

void Lay(Table& table, Card card) {
    Pile& hand = table.Hand();
    const int index = hand.IndexOf(card);
    if (index < 0)
        throw RoomError("card " + CardName(card) + " is not in the hand of seat " +
                        std::to_string(table.current));
    hand.RemoveAt(index);
    table.board.PushBack(card);
}

void EndGame(Table& table) {
    table.GatherToDeck(table.current);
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

namespace {

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ value) * 1099511628211ULL;
}

std::uint64_t MixPile(std::uint64_t hash, const Pile& pile) {
    hash = Mix(hash, 0x100u + static_cast<std::uint64_t>(pile.Size()));
    for (Card card : pile)
        hash = Mix(hash, card);
    return hash;
}

}  // namespace

int WildMemory::Meet(const Table& table, Cards::CardSuit named) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (int seat = 0; seat < table.players; ++seat)
        hash = MixPile(hash, table.HandOf(seat));
    hash = MixPile(hash, table.deck);
    hash = MixPile(hash, table.board);
    hash = Mix(hash, static_cast<std::uint64_t>(named));
    hash = Mix(hash, static_cast<std::uint64_t>(table.current));
    for (Entry& entry : _seen)
        if (entry.hash == hash)
            return entry.times++;
    _seen.push_back({hash, 1});
    return 0;
}

}  // namespace Rules::Shedding
