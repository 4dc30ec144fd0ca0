// The table of games is the one list: each entry is complete, and each game in it reaches the
// rules core, the simulator, the lobby's room creation and its help, and the room screen,
// under the names the table gives.

#include "games/game_definition.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/scene/lobby_scene.hpp"
#include "app/scene/room_scene.hpp"
#include "app/scene/room_tables.hpp"
#include "cards/card_stack.hpp"
#include "core/game_props_registry.hpp"
#include "core/lobby.hpp"
#include "core/rum.hpp"
#include "engine/engine.hpp"
#include "games/game_base.hpp"
#include "localization/translate.hpp"
#include "sim/sim_game_table.hpp"
#include "sim/simulation.hpp"

namespace {

using Games::GameDefinition;

// One pass over the table, with the sets living outside the loop so that a value is compared with
// those of every earlier entry. The address of each entry is used further down as its identity.
TEST(GameDefinitionTest, EveryEntryIsComplete) {
    Platform::Engine engine;  // the texts are per engine
    Platform::EngineScope scope(engine);
    std::set<std::string_view> codes, tables;
    std::set<Core::GameName> names;
    for (const GameDefinition& game : GameDefinition::All()) {
        SCOPED_TRACE(std::string(game.code));
        // The second half of insert's result is false when the value is already in the set, so the
        // later of two entries sharing a code is the one reported.
        EXPECT_TRUE(codes.insert(game.code).second) << "codes are unique";
        EXPECT_TRUE(names.insert(game.name).second) << "values are unique";
        EXPECT_TRUE(tables.insert(game.tableName).second) << "table names are unique";
        EXPECT_NE(game.name, Core::GameName::All);
        EXPECT_FALSE(game.displayName.empty());
        // The prefix also starts the name of the lobby's toggle, so a prefix of "Rem" means
        // "RemTable" here and "RemToggle" there.
        EXPECT_EQ(game.tableName, game.ObjectPrefix() + "Table");
        // Comparing two booleans with NE is an exclusive or: a key together with a text (true,
        // true) fails, and so does neither of them (false, false).
        EXPECT_NE(game.lobby.key.has_value(), !game.lobby.text.empty())
            << "a text key or a fixed text, not both";
        EXPECT_FALSE(game.lobby.Text().empty());
        EXPECT_EQ(GameDefinition::Title(static_cast<int>(game.name)), game.lobby.Text());
        EXPECT_GT(Localization::Translate::Get(game.helpKey).size(), 200u) << "its rules";
        // ASSERT where the pointer is used next: a null ends the whole test, leaving the entries
        // after this one unchecked.
        ASSERT_NE(game.initialProperties, nullptr);
        EXPECT_TRUE(game.initialProperties().contains(Games::GameBase::PropState));
        ASSERT_NE(game.addController, nullptr);
        ASSERT_NE(game.buildTable, nullptr);
        ASSERT_NE(game.mirror.fields, nullptr);
        EXPECT_FALSE(game.mirror.fieldKeys.empty());

        ASSERT_NE(game.rules, nullptr);
        EXPECT_EQ(game.rules->code, game.code) << "the rules core's entry of the same game";
        EXPECT_GT(game.rules->deckSize, 0);
        ASSERT_NE(game.rules->playBots, nullptr);
        // Bots play the rules core alone here, without the engine's tables. The game must end with
        // every card accounted for once, and take more than three steps, so one that ends at once
        // does not pass.
        for (int players : {2, 4}) {
            const auto played = game.rules->playBots(players, 5, 20000);
            EXPECT_TRUE(played.ended) << players << " players";
            EXPECT_TRUE(played.everyCardOnce) << players << " players";
            EXPECT_GT(played.steps, 3);
        }
        // Comparing addresses demands the table's own entry: a copy, or another entry with an
        // equal key, would fail.
        EXPECT_EQ(GameDefinition::Find(game.name), &game);
        EXPECT_EQ(GameDefinition::Find(game.code), &game);
    }
    // An unknown code gives null and an unknown number an empty title, so callers must handle
    // both.
    EXPECT_EQ(GameDefinition::Find(std::string_view("xyz")), nullptr);
    EXPECT_EQ(GameDefinition::Title(-1), "");
}

// Each table stands with its piles and controller under its own name, the room screen knows
// it, and the lobby offers a toggle, a header and a help panel for it.
TEST(GameDefinitionTest, EveryGameIsWiredThroughUnderItsOwnNames) {
    Platform::Engine engine;
    Platform::EngineScope scope(engine);
    App::LobbyScene::RegisterGames();
    // The room comes first because the other two are made from it: the tables from the room
    // itself, the lobby from its Screen.
    App::RoomScene room = App::RoomScene::Build();
    const App::RoomTables tables = App::RoomTables::Build(room);
    const App::LobbyScene lobby = App::LobbyScene::Build(room.Screen);
    // The loop indexes both lists by position in the table of games, so a shorter list has to stop
    // the test before it is read past its end.
    ASSERT_EQ(tables.Games.size(), GameDefinition::All().size());
    ASSERT_EQ(lobby.Lobby->GameChoices.size(), GameDefinition::All().size());

    for (std::size_t i = 0; i < GameDefinition::All().size(); ++i) {
        const GameDefinition& game = GameDefinition::All()[i];
        SCOPED_TRACE(std::string(game.displayName));

        const Sim::SimGameTable::Entry* simulated = Sim::SimGameTable::Find(std::string(game.code));
        ASSERT_NE(simulated, nullptr);
        EXPECT_EQ(simulated->name, game.name);

        const Core::GamePropsRegistry::Getter* props = Core::GamePropsRegistry::Find(game.name);
        ASSERT_NE(props, nullptr);
        EXPECT_EQ((*props)(), game.initialProperties());

        Games::GameBase* controller = room.Rum->GameControllers[game.name];
        ASSERT_NE(controller, nullptr);
        // The controller found by name and the one at position i must be the same object, which
        // also pins the order of the room's tables to that of the table of games.
        EXPECT_EQ(controller, tables.Games[i]);
        EXPECT_EQ(controller->Owner().Name(), game.tableName);
        ASSERT_NE(controller->Deck, nullptr);
        ASSERT_NE(controller->Board, nullptr);
        // The deck and the board must be direct children of the table's object; one nested deeper
        // would fail.
        EXPECT_EQ(controller->Deck->Owner().Parent(), &controller->Owner());
        EXPECT_EQ(controller->Board->Owner().Parent(), &controller->Owner());
        for (const std::string& pile : game.rules->extraPiles) {
            // Only names starting with "Pile" are looked up as children of the table; other extra
            // piles are passed over.
            if (pile.starts_with("Pile")) {
                EXPECT_NE(controller->Owner().FindChild(pile), nullptr) << pile;
            }
        }

        const Core::Lobby::GameChoice& choice = lobby.Lobby->GameChoices[i];
        EXPECT_EQ(choice.game, game.name);
        ASSERT_NE(choice.toggle, nullptr);
        EXPECT_EQ(choice.toggle->Owner().Name(), game.ObjectPrefix() + "Toggle");
        ASSERT_NE(choice.header, nullptr);
        ASSERT_NE(choice.help, nullptr);
    }
    // Every code was found above, so with unique codes an equal count means the simulator has no
    // game beyond the table's.
    EXPECT_EQ(Sim::SimGameTable::Entries().size(), GameDefinition::All().size());
}

// The simulator plays one short game of each, bots in every seat but the watching client's.
TEST(GameDefinitionTest, TheSimulatorPlaysEveryGame) {
    for (const GameDefinition& game : GameDefinition::All()) {
        SCOPED_TRACE(std::string(game.code));
        Sim::SimOptions options;
        options.game = std::string(game.code);
        options.players = 2;
        options.clients = 1;
        options.humans = Sim::SimOptions::Humans::None;
        options.seed = 3;
        options.games = 1;
        // Collects what the simulation writes, and is printed only if the game count is wrong.
        std::ostringstream log;
        Sim::Simulation simulation(options, *Sim::SimGameTable::Find(options.game), log);
        const Sim::Simulation::Result result = simulation.Run();
        EXPECT_EQ(result.games, 1) << log.str();
        EXPECT_EQ(result.desyncs, 0);
        EXPECT_EQ(result.lostCards, 0);
        EXPECT_FALSE(result.stalled);
    }
}

}  // namespace
