/*
 * Looks for disagreement at a simulated table in two ways. LostCards takes one property set and
 * counts the cards that its piles repeat or lack. Compare takes a client and sets its game objects
 * against the client's room copy, then that copy against the server's properties for the step. The
 * local helpers let an absent pile, a null stack and an empty list count as the same thing, and
 * the key lists say which properties are piles.
 */
#include "sim/desync_checker.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include "cards/card.hpp"
#include "cards/card_name.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "games/game_base.hpp"
#include "net/room.hpp"
#include "sim/sim_client.hpp"

namespace Sim {

namespace {

std::string Show(const Net::Value& value) {
    switch (value.Kind()) {
        case Net::ValueKind::Nothing:
            return "nothing";
        case Net::ValueKind::Int:
            return std::to_string(value.AsInt());
        case Net::ValueKind::Bool:
            return value.AsBool() ? "true" : "false";
        case Net::ValueKind::String:
            return value.AsString();
        case Net::ValueKind::StringArray: {
            std::string text = "[";
            // The text has size 1 while it holds just the bracket, so the first name gets no
            // comma: two names give [a,b].
            for (const std::string& s : value.AsStrings())
                text += (text.size() > 1 ? "," : "") + s;
            return text + "]";
        }
    }
    return "?";
}

const Net::Value& Get(const Net::PropertySet& props, const std::string& key) {
    // Static, so the reference returned for an absent key outlives the call.
    static const Net::Value nothing;
    auto it = props.find(key);
    return it == props.end() ? nothing : it->second;
}

Net::Value PileOf(const Cards::CardStack* stack) {
    Net::Value::Strings names;
    if (stack != nullptr)
        for (const Cards::Card* card : stack->Cards)
            names.push_back(card->Owner().Name());
    return names;
}

// An absent pile reads as an empty one.
Net::Value AsPile(const Net::Value& value) {
    return value.IsNothing() ? Net::Value(Net::Value::Strings{}) : value;
}

const Net::Value::Strings& NoCards() {
    static const Net::Value::Strings none;
    return none;
}

// The card names of a pile property (none when absent), or null when it holds something else.
const Net::Value::Strings* NamesIn(const Net::Value& value) {
    if (value.IsNothing())
        return &NoCards();
    return value.Kind() == Net::ValueKind::StringArray ? &value.AsStrings() : nullptr;
}

// Order counts: the same cards in another order are a mismatch. A null stack matches an empty
// list, and null names match nothing, not even an empty stack.
bool SameCards(const Cards::CardStack* stack, const Net::Value::Strings* names) {
    static const std::vector<Cards::Card*> empty;
    const std::vector<Cards::Card*>& cards = stack ? stack->Cards : empty;
    if (names == nullptr || names->size() != cards.size())
        return false;
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards[i]->Owner().Name() != (*names)[i])
            return false;
    return true;
}

}  // namespace

std::vector<std::string> DesyncChecker::PileKeys(int players) {
    std::vector<std::string> keys = {"Deck", "Board"};
    // Two players give Deck, Board, Hand0, Hand1.
    for (int s = 0; s < players; ++s)
        keys.push_back("Hand" + std::to_string(s));
    return keys;
}

std::vector<std::string> DesyncChecker::CardPileKeys(const SimGameTable::Entry& game, int players) {
    std::vector<std::string> keys = PileKeys(players);
    keys.insert(keys.end(), game.teamPiles.begin(), game.teamPiles.end());
    return keys;
}

int DesyncChecker::LostCards(const Net::PropertySet& props, const std::vector<std::string>& piles,
                             int deckSize, std::string& what) {
    // Runs on every write that moves a card: counted by card, or, with a name that is no card,
    // the names sorted side by side.
    std::array<int, Cards::kSuitCount * Cards::kRankCount> counts{};
    // Views into the strings of props; no text is copied, so they hold only while props is
    // unchanged.
    std::vector<std::string_view> cards;
    cards.reserve(static_cast<std::size_t>(deckSize) + 8);
    bool named = true;
    for (const std::string& key : piles) {
        const Net::Value& pile = Get(props, key);
        // A pile that is absent or no list adds nothing, so its cards turn up as missing.
        if (pile.Kind() != Net::ValueKind::StringArray)
            continue;
        for (const std::string& card : pile.AsStrings()) {
            cards.push_back(card);
            if (!named)
                continue;
            try {
                const auto face = Cards::CardName::Parse(card);
                // One slot per face: the suit picks a block of kRankCount slots, the rank a slot
                // in it.
                ++counts[static_cast<std::size_t>(face.suit) * Cards::kRankCount +
                         static_cast<std::size_t>(face.rank)];
            } catch (const Cards::CardNameError&) {
                // From here the counts are incomplete, so the shortcut below is off and later
                // names are just collected.
                named = false;
            }
        }
    }
    if (named) {
        int distinct = 0;
        int twice = 0;
        for (int count : counts) {
            distinct += count > 0;
            twice += count > 1;
        }
        // No face twice and as many faces as the deck has cards means nothing is lost, without
        // sorting.
        if (twice == 0 && distinct == deckSize) {
            what.clear();
            return 0;
        }
    }
    // Something is amiss: the findings by name.
    std::sort(cards.begin(), cards.end());
    int lost = 0;
    int distinct = 0;
    what.clear();
    // The first few findings by name, and always the missing count (it comes last).
    int notes = 0;
    // The counter rises even for findings that are dropped; the fourth and later ones are left out
    // unless always is set.
    auto note = [&](const std::string& text, bool always = false) {
        if (notes++ < 3 || always)
            what += (what.empty() ? "" : ", ") + text;
    };
    for (std::size_t i = 0; i < cards.size();) {
        std::size_t next = i + 1;
        while (next < cards.size() && cards[next] == cards[i])
            ++next;
        ++distinct;
        if (const int count = static_cast<int>(next - i); count > 1) {
            // One copy is rightful, the rest count as lost. With deckSize 52 and 52 names of which
            // one occurs twice, distinct is 51: one extra and one missing make 2.
            lost += count - 1;
            note(std::string(cards[i]) + " " + std::to_string(count) + " times");
        }
        i = next;
    }
    const int missing = deckSize - distinct;
    if (missing > 0) {
        lost += missing;
        note(std::to_string(missing) + " missing", true);
    }
    return lost;
}

std::optional<std::string> DesyncChecker::Compare(SimClient& client,
                                                  const SimGameTable::Entry& game,
                                                  const Net::PropertySet& truthAtStep,
                                                  int players) {
    const Net::Room* room = client.CurrentRoom();
    if (room == nullptr)
        return "not in the room";
    const Net::PropertySet& copy = room->properties;
    std::string mismatch;
    client.In([&] {
        std::map<std::string, const Cards::CardStack*> piles = {{"Deck", client.Game->Deck},
                                                                {"Board", client.Game->Board}};
        for (Core::Player* p : Core::RoomTable::Players())
            piles["Hand" + std::to_string(p->Seat)] = p->Hand;
        const Net::PropertySet fields = game.fields(*client.Game);
        for (const std::string& key : PileKeys(players)) {
            // Compared in place; the values are built only to tell a mismatch.
            const Net::Value& mine = Get(copy, key);
            const Net::Value& truth = Get(truthAtStep, key);
            const Net::Value::Strings* mineNames = NamesIn(mine);
            const Net::Value::Strings* truthNames = NamesIn(truth);
            // A seat without a player has no entry; piles[key] then adds a null stack, which reads
            // as empty. The server's pile is compared only when the shown pile agrees with the
            // copy, so a key gives one finding at most, and mineNames is not null in the second
            // branch.
            if (!SameCards(piles[key], mineNames))
                mismatch += " " + key + " shown " + Show(PileOf(piles[key])) + " but room copy " +
                            Show(AsPile(mine));
            else if (truthNames == nullptr || *mineNames != *truthNames)
                mismatch += " " + key + " room copy " + Show(AsPile(mine)) + " but server " +
                            Show(AsPile(truth));
        }
        for (const auto& [key, value] : fields) {
            const Net::Value& mine = Get(copy, key);
            const Net::Value& truth = Get(truthAtStep, key);
            // An absent key reads as Nothing, so a field missing from the copy differs from any
            // held value but Nothing.
            if (value != mine)
                mismatch += " " + key + " held " + Show(value) + " but room copy " + Show(mine);
            else if (mine != truth)
                mismatch += " " + key + " room copy " + Show(mine) + " but server " + Show(truth);
        }
        return 0;
    });
    if (mismatch.empty())
        return std::nullopt;
    return mismatch;
}

}  // namespace Sim
