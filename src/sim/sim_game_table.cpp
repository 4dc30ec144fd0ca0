/*
 * Builds the simulator's list of games from the game definitions on first use and looks entries up
 * by game code. The list is a function-local static, so the pointers Find returns stay valid, and
 * an unknown code gives null.
 */
#include "sim/sim_game_table.hpp"

#include "app/scene/room_scene.hpp"
#include "games/game_definition.hpp"

namespace Sim {

const std::vector<SimGameTable::Entry>& SimGameTable::Entries() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> all;
        for (const Games::GameDefinition& game : Games::GameDefinition::All()) {
            Entry entry;
            entry.name = game.name;
            // Holds the definition by reference, so the definitions have to live as long as this
            // static list.
            entry.addTo = [&game](App::RoomScene& scene) { return scene.AddGame(game); };
            entry.fieldKeys = game.mirror.fieldKeys;
            entry.teamPiles = game.rules->extraPiles;
            entry.deckSize = game.rules->deckSize;
            entry.fields = game.mirror.fields;
            entry.memory = game.mirror.memory;
            entry.key = std::string(game.code);
            entry.initialProps = game.initialProperties;
            all.push_back(std::move(entry));
        }
        return all;
    }();
    return entries;
}

const SimGameTable::Entry* SimGameTable::Find(const std::string& key) {
    for (const Entry& entry : Entries())
        if (entry.key == key)
            return &entry;
    return nullptr;
}

}  // namespace Sim
