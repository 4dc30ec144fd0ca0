#pragma once

#include <array>
#include <string>
#include <vector>

#include "cards/card_name.hpp"
#include "rules/pile.hpp"
#include "rules/room_value.hpp"

namespace Rules {

// The partnership games' piles of won cards: seats 0 and 2 share "Pile0", 1 and 3 "Pile1".
struct TeamPiles {
    std::array<Pile, 2> piles;

    friend bool operator==(const TeamPiles&, const TeamPiles&) = default;

    static int TeamOf(int seat) { return seat % 2; }
    static std::string Key(int team) { return "Pile" + std::to_string(team); }
    Pile& Of(int team) { return piles[static_cast<std::size_t>(team)]; }
    const Pile& Of(int team) const { return piles[static_cast<std::size_t>(team)]; }

    void Read(const RoomProperties& room) {
        for (int team = 0; team < 2; ++team)
            Of(team) = PileAt(room, Key(team));
    }
    void Write(RoomProperties& write, int team) const { write[Key(team)] = PileValue(Of(team)); }
};

// The cards as the games' rule functions take them.
std::vector<Cards::CardName::Parsed> Faces(const Pile& pile);

}  // namespace Rules
