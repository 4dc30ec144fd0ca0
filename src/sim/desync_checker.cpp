#include "sim/desync_checker.hpp"

#include <map>

#include "cards/card.hpp"
#include "cards/card_name.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/rum.hpp"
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
            for (const std::string& s : value.AsStrings())
                text += (text.size() > 1 ? "," : "") + s;
            return text + "]";
        }
    }
    return "?";
}

const Net::Value& Get(const Net::PropertySet& props, const std::string& key) {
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

}  // namespace

std::vector<std::string> DesyncChecker::PileKeys(int players) {
    std::vector<std::string> keys = {"Deck", "Board"};
    for (int s = 0; s < players; ++s)
        keys.push_back("Hand" + std::to_string(s));
    return keys;
}

int DesyncChecker::LostCards(const Net::PropertySet& props, int players, int deckSize,
                             std::string& what) {
    std::map<std::string, int> seen;
    for (const std::string& key : PileKeys(players)) {
        const Net::Value& pile = Get(props, key);
        if (pile.Kind() != Net::ValueKind::StringArray)
            continue;
        for (const std::string& card : pile.AsStrings())
            ++seen[card];
    }
    int lost = 0;
    what.clear();
    auto note = [&](const std::string& text) {
        if (lost <= 3)
            what += (what.empty() ? "" : ", ") + text;
    };
    for (const auto& [card, count] : seen) {
        if (count > 1) {
            lost += count - 1;
            note(card + " " + std::to_string(count) + " times");
        }
    }
    const int missing = deckSize - static_cast<int>(seen.size());
    if (missing > 0) {
        lost += missing;
        note(std::to_string(missing) + " missing");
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
        for (Core::Player* p : Core::Rum::Players())
            piles["Hand" + std::to_string(p->Seat)] = p->Hand;
        const Net::PropertySet fields = game.fields(*client.Game);
        for (const std::string& key : PileKeys(players)) {
            const Net::Value local = PileOf(piles[key]);
            const Net::Value mine = AsPile(Get(copy, key));
            const Net::Value truth = AsPile(Get(truthAtStep, key));
            if (local != mine)
                mismatch += " " + key + " shown " + Show(local) + " but room copy " + Show(mine);
            else if (mine != truth)
                mismatch += " " + key + " room copy " + Show(mine) + " but server " + Show(truth);
        }
        for (const auto& [key, value] : fields) {
            const Net::Value& mine = Get(copy, key);
            const Net::Value& truth = Get(truthAtStep, key);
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
