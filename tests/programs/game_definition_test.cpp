// The table of games is the one list: each game in it reaches the simulator, the lobby's room
// creation and its help, and the room screen, under the names the table gives.

#include "games/game_definition.hpp"

#include <gtest/gtest.h>

#include <set>

#include "app/scene/lobby_scene.hpp"
#include "app/scene/room_scene.hpp"
#include "app/scene/room_tables.hpp"
#include "core/game_props_registry.hpp"
#include "core/rum.hpp"
#include "engine/engine.hpp"
#include "games/game_base.hpp"
#include "localization/translate.hpp"
#include "sim/sim_game_table.hpp"

namespace {

TEST(GameDefinitionTest, EveryGameIsWiredThroughUnderItsOwnNames) {
    Platform::Engine engine;
    Platform::EngineScope scope(engine);
    App::LobbyScene::RegisterGames();
    App::RoomScene room = App::RoomScene::Build();
    App::RoomTables::Build(room);

    std::set<std::string_view> codes;
    for (const Games::GameDefinition& game : Games::GameDefinition::All()) {
        SCOPED_TRACE(std::string(game.displayName));
        EXPECT_TRUE(codes.insert(game.code).second) << "codes are unique";

        const Sim::SimGameTable::Entry* simulated = Sim::SimGameTable::Find(std::string(game.code));
        ASSERT_NE(simulated, nullptr);
        EXPECT_EQ(simulated->name, game.name);

        const Core::GamePropsRegistry::Getter* props = Core::GamePropsRegistry::Find(game.name);
        ASSERT_NE(props, nullptr);
        EXPECT_TRUE((*props)().contains(Games::GameBase::PropState));
        EXPECT_GT(Localization::Translate::Get(game.helpKey).size(), 200u) << "its rules";

        Games::GameBase* controller = room.Rum->GameControllers[game.name];
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->Owner().Name(), game.tableName);
    }
    EXPECT_EQ(Sim::SimGameTable::Entries().size(), Games::GameDefinition::All().size());
}

}  // namespace
