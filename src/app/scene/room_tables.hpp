#pragma once

// The program's room screen: the tables of every game this build carries, with their extras
// (the suit pictures of Mau Mau and Crazy Eights and their suit dialog, the team games' seat
// picker), and the chat, gift and team panels. Header only, like the room scene it completes.
//
//   App::RoomScene room = App::RoomScene::Build();
//   App::RoomTables tables = App::RoomTables::Build(room);

#include <vector>

#include "app/scene/room_scene.hpp"
#include "core/game_name.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "games/crazyeights/game.hpp"
#include "games/game_base.hpp"
#include "games/maumau/game.hpp"
#include "games/remi/game.hpp"
#include "games/sevens/game.hpp"
#include "games/tablanet/game.hpp"
#include "ui/suit_dialog.hpp"

namespace App {

class RoomTables {
  public:
    std::vector<Games::GameBase*> Games;

    static RoomTables Build(RoomScene& room) {
        RoomTables built;
        auto* sevens = room.AddGame<Games::Sevens::Game>(Core::GameName::Sdm, "SdmTable");
        auto* tablanet = room.AddGame<Games::Tablanet::Game>(Core::GameName::Tbl, "TblTable");

        auto* mauMau = room.AddGame<Games::Maumau::Game>(Core::GameName::Mau, "MauTable");
        mauMau->SuitImage = AddSuitImage(*mauMau);
        auto* crazyEights = room.AddGame<Games::CrazyEights::Game>(Core::GameName::Cre, "CreTable");
        crazyEights->SuitImage = AddSuitImage(*crazyEights);
        // Left without references, the dialog makes its own panel of four buttons.
        Platform::GameObject::Create("SuitDialog", room.Canvas)->AddComponent<UI::SuitDialog>();
        auto* remi = room.AddGame<Games::Remi::Game>(Core::GameName::Rem, "RemTable");

        // Chat, gifts and the team games' seat picker.
        room.AddSocialPanels();
        built.Games = {sevens, tablanet, mauMau, crazyEights, remi};
        return built;
    }

  private:
    // The picture of the suit named with the last eight (or jack), beside the board.
    static Platform::Image* AddSuitImage(Games::GameBase& game) {
        auto* suit = Platform::GameObject::Create("SuitImage", &game.Owner());
        suit->Transform().SetAnchoredPosition({160, 0});
        suit->Transform().SetSizeDelta({60, 60});
        auto* image = suit->AddComponent<Platform::Image>();
        image->SetRaycastTarget(false);
        suit->SetActive(false);
        return image;
    }
};

}  // namespace App
