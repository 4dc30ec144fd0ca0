/*
 * Adapts the generic card game fixture to Maumau by supplying the table with its extra objects,
 * the initial room properties and the game name.
 */
#pragma once

#include "games/maumau/game.hpp"
#include "games/maumau/props.hpp"
#include "system/maumau/card_game_world.hpp"

namespace MaumauWorld {

using Games::Maumau::Game;
using ClientT = CardGameWorld::Client<Game>;

class Fixture : public CardGameWorld::Fixture<Game> {
  protected:
    Game* AddGame(App::RoomScene& scene) override {
        auto* game = scene.AddGame<Game>(Core::GameName::Mau, "MauTable");
        auto* suit = Platform::GameObject::Create("SuitImage", &game->Owner());
        // Without raycasts the picture cannot take clicks meant for what lies beneath it. It
        // starts inactive, and the game keeps a pointer to the component.
        suit->AddComponent<Platform::Image>()->SetRaycastTarget(false);
        suit->SetActive(false);
        game->SuitImage = suit->GetComponent<Platform::Image>();
        Platform::GameObject::Create("SuitDialog", scene.Canvas)->AddComponent<UI::SuitDialog>();
        return game;
    }
    Net::PropertySet InitialProps() override { return Games::Maumau::Props::Get(); }
    Core::GameName Name() override { return Core::GameName::Mau; }
};

}  // namespace MaumauWorld
