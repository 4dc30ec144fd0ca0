#pragma once

// The program's room screen: the tables of every game this build carries (each with its own
// parts, as the table of games builds them) and the chat, gift and team panels. Header only,
// like the room scene it completes.
//
//   App::RoomScene room = App::RoomScene::Build();
//   App::RoomTables tables = App::RoomTables::Build(room);

#include <vector>

#include "app/scene/room_scene.hpp"
#include "games/game_base.hpp"
#include "games/game_definition.hpp"

namespace App {

class RoomTables {
  public:
    std::vector<Games::GameBase*> Games;

    static RoomTables Build(RoomScene& room) {
        RoomTables built;
        for (const Games::GameDefinition& game : Games::GameDefinition::All())
            built.Games.push_back(room.AddGame(game));
        // Chat, gifts and the team games' seat picker.
        room.AddSocialPanels();
        return built;
    }
};

}  // namespace App
