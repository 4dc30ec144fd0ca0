#pragma once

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

// The games the simulator knows, by their short key. A game that is not built yet has an entry
// without a controller, so that its key gives a clear error rather than "unknown".
class SimGameTable {
  public:
    struct Entry {
        std::string key;
        Core::GameName name;
        // Adds the game's table and its controller to a room scene; empty while not built.
        std::function<Games::GameBase*(App::RoomScene&)> addTo;
        // The game's part of the room's creation properties.
        std::function<Net::PropertySet()> initialProps;
        // The game keys a client mirrors besides its piles ("current", ...).
        std::vector<std::string> fieldKeys;
        int deckSize = 52;
        // Waiting for a move with nothing queued: piles and fields must equal the room's.
        std::function<bool(const Games::GameBase&)> settled;
        // The game fields as this client holds them, under their keys.
        std::function<Net::PropertySet(const Games::GameBase&)> fields;
        std::function<int(const Games::GameBase&)> gamesEnded;

        bool Built() const { return static_cast<bool>(addTo); }
    };

    static const std::vector<Entry>& Entries();
    static const Entry* Find(const std::string& key);
};

}  // namespace Sim
