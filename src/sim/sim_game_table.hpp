#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/game_name.hpp"
#include "net/property_set.hpp"

namespace App {
class RoomScene;
}

namespace Games {
class GameBase;
}

namespace Sim {

// The games the simulator plays, by their code: each game's definition as the simulator
// meets it (its table, what a client mirrors, where its cards lie).
class SimGameTable {
  public:
    struct Entry {
        Core::GameName name;
        // Adds the game's table and its controller to a room scene.
        std::function<Games::GameBase*(App::RoomScene&)> addTo;
        // The game keys a client mirrors besides its piles ("current", ...).
        std::vector<std::string> fieldKeys;
        // The piles besides "Deck", "Board" and the hands that hold cards of the deck (the team
        // piles, Remi's melds).
        std::vector<std::string> teamPiles;
        int deckSize = 52;
        // The game fields as this client holds them, under their keys.
        std::function<Net::PropertySet(const Games::GameBase&)> fields;
        // What the client remembers of the game beyond the room (its bots' memory), as a
        // digest; null for a game whose clients decide from the room alone.
        std::function<std::size_t(const Games::GameBase&)> memory = nullptr;
        std::string key = {};
        std::function<Net::PropertySet()> initialProps = nullptr;
    };

    static const std::vector<Entry>& Entries();
    static const Entry* Find(const std::string& key);
};

}  // namespace Sim
