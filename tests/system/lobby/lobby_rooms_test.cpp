// Creating, joining and finding rooms from the lobby, and the switch to the room screen.

#include <string>
#include <vector>

#include "core/player.hpp"
#include "system/lobby/lobby_world.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/rooms_dialog.hpp"

namespace {

using LobbyWorld::Client;
using LobbyWorld::Fixture;

// Takes one or more clients through making, finding and entering rooms, and checks that they meet
// in the right room or stay in the lobby with the right text. A test sets its choices on the
// lobby's toggles, enters by a create or join action, and waits with InRoom or RunUntil because
// the answer comes later. CurrentRoom is null outside a room, so its contents are read only after
// such a wait. The room's name, members and properties are then held against the choices made or
// against what another client sees.
class LobbyRooms : public Fixture {};

TEST_F(LobbyRooms, PrivateRoomCreatedByOneIsJoinedByNameByAnother) {
    Client& anna = AddClient("anna");
    Client& bert = AddClient("bert");

    CreatePrivateRoom(anna, "friends");
    ASSERT_TRUE(InRoom(anna));
    EXPECT_FALSE(anna.InLobbyScreen());
    EXPECT_EQ(anna.CurrentRoom()->name, "friends");
    // A private room is kept out of sight and is reached by its name. Rooms opened by a random
    // join are visible instead.
    EXPECT_FALSE(anna.CurrentRoom()->visible);
    EXPECT_EQ(anna.CurrentRoom()->maxPlayers, 4);
    EXPECT_FALSE(anna.LoadingShown());
    EXPECT_FALSE(anna.In([&] { return anna.Lobby().CreateRoomDialog->ActiveSelf(); }));
    // The room name typed is remembered for both room-name fields.
    EXPECT_EQ(std::get<std::string>(anna.Stored().at("roomName")), "friends");

    JoinByName(bert, "friends");
    ASSERT_TRUE(InRoom(bert));
    EXPECT_EQ(bert.CurrentRoom()->name, "friends");
    EXPECT_EQ(bert.CurrentRoom()->members.size(), 2u);
    EXPECT_FALSE(bert.In([&] { return bert.Lobby().JoinRoomDialog->ActiveSelf(); }));
    // Both claim a seat under their own nicknames.
    auto seatIds = [&] {
        std::vector<std::string> ids;
        // Seats without an id property are skipped, so the list holds the ids found, in the order
        // of the seats.
        for (int seat = 0; seat < 4; ++seat) {
            auto it = bert.CurrentRoom()->properties.find(Core::Player::PropId(seat));
            if (it != bert.CurrentRoom()->properties.end())
                ids.push_back(it->second.AsString());
        }
        return ids;
    };
    // A seat is claimed some time after the join, so the ids are waited for. The assertion also
    // guards the next line, which reads two entries of the list.
    ASSERT_TRUE(RunUntil([&] { return seatIds().size() == 2; }, 2));
    EXPECT_NE(seatIds()[0], seatIds()[1]);
    const Net::PropertySet& props = bert.CurrentRoom()->properties;
    // Neither client touched the toggles, so the room carries the starting choices: Sdm at speed
    // 0.
    EXPECT_EQ(props.at("game").AsInt(), static_cast<int>(Core::GameName::Sdm));
    EXPECT_EQ(props.at("speed").AsInt(), 0);
}

TEST_F(LobbyRooms, RefusalsShowTheirTexts) {
    Client& anna = AddClient("anna");
    Client& bert = AddClient("bert");
    Client& cleo = AddClient("cleo");

    // A private two-player room, full once bert is in.
    Click(anna, anna.Lobby().FourPlayersToggle);
    // The toggle was on at the start, so the click above turned it off and the room takes two
    // players. Anna and bert fill it.
    CreatePrivateRoom(anna, "duo");
    ASSERT_TRUE(InRoom(anna));
    Click(bert, bert.Lobby().FourPlayersToggle);
    JoinByName(bert, "duo");
    ASSERT_TRUE(InRoom(bert));

    struct Case {
        std::string room;
        std::string text;
    };
    for (const Case& c :
         std::vector<Case>{{"nobody-here", "Room doesn't exist."}, {"duo", "Room is full."}}) {
        SCOPED_TRACE(c.room);
        JoinByName(cleo, c.room);
        // The refusal comes as an answer to the request, so the text appears only after some time
        // has passed.
        ASSERT_TRUE(
            RunUntil([&] { return cleo.Lobby().JoinRoomErrText->Owner().ActiveSelf(); }, 5));
        EXPECT_EQ(cleo.Lobby().JoinRoomErrText->GetText(), c.text);
        EXPECT_FALSE(cleo.LoadingShown());
        EXPECT_TRUE(cleo.InLobbyScreen());
        // Editing the name again hides the text.
        Type(cleo, cleo.Lobby().JoinRoomNameInputField, c.room);
        // The text has to be gone before the next round, or the wait at its start would end at
        // once on the old one.
        EXPECT_FALSE(cleo.Lobby().JoinRoomErrText->Owner().ActiveSelf());
        Key(cleo, Platform::Key::Escape);  // closes the join dialog
    }

    // The name is taken although the room is private and full. The dialog stays open after the
    // refusal, so another name can be typed.
    CreatePrivateRoom(cleo, "duo");
    ASSERT_TRUE(RunUntil([&] { return cleo.Lobby().CreateRoomErrText->Owner().ActiveSelf(); }, 5));
    EXPECT_EQ(cleo.Lobby().CreateRoomErrText->GetText(), "There is already a room with this name.");
    EXPECT_TRUE(cleo.Lobby().CreateRoomDialog->ActiveSelf());
    EXPECT_FALSE(cleo.LoadingShown());
}

TEST_F(LobbyRooms, ARoomWithAJoinCodeIsJoinedWithItsCodeOnly) {
    Client& anna = AddClient("anna");
    Client& bert = AddClient("bert");
    Net::RoomOptions options;
    options.maxPlayers = 4;
    options.visible = false;
    options.properties = LobbyWorld::TestGameProps();
    // Asks for a code to be made along with the room. The code is not chosen here, so it can be
    // read only once the room has been entered.
    options.makeJoinCode = true;
    ASSERT_TRUE(anna.room->CreateRoom(std::string("club"), options));
    ASSERT_TRUE(RunUntil([&] { return anna.CurrentRoom() != nullptr; }, 5));
    const std::string code = anna.CurrentRoom()->joinCode;
    ASSERT_FALSE(code.empty()) << "the server made one and told its creator";

    Core::Lobby& lobby = bert.Lobby();
    Click(bert, lobby.JoinRoomButton);
    Type(bert, lobby.JoinRoomNameInputField, "club");
    Click(bert, lobby.JoinRoomButton2);
    // Leaving out the code gives the same text as a room that is not there, so the player is not
    // told that the name exists.
    ASSERT_TRUE(RunUntil([&] { return lobby.JoinRoomErrText->Owner().ActiveSelf(); }, 5));
    EXPECT_EQ(lobby.JoinRoomErrText->GetText(), "Room doesn't exist.") << "no code, no room";

    // The dialog is still open with the name in it, so adding the code and pressing the button
    // again is enough.
    Type(bert, lobby.JoinRoomCodeInputField, code);
    Click(bert, lobby.JoinRoomButton2);
    ASSERT_TRUE(InRoom(bert));
    EXPECT_EQ(bert.CurrentRoom()->joinCode, code);
    // Kept with the room, so that a program that stopped goes back into it.
    EXPECT_EQ(std::get<std::string>(bert.Stored().at("lastRoomCode")), code);
}

TEST_F(LobbyRooms, PrivateRoomButtonsNeedAName) {
    Client& anna = AddClient("anna");
    Core::Lobby& lobby = anna.Lobby();
    Click(anna, lobby.CreateRoomButton);
    EXPECT_TRUE(lobby.CreatePrivateRoomInputField->IsFocused());
    EXPECT_FALSE(lobby.CreateRoomButton2->Interactable());
    // The button is checked in both directions: a single character enables it and emptying the
    // field disables it again.
    Type(anna, lobby.CreatePrivateRoomInputField, "x");
    EXPECT_TRUE(lobby.CreateRoomButton2->Interactable());
    Type(anna, lobby.CreatePrivateRoomInputField, "");
    EXPECT_FALSE(lobby.CreateRoomButton2->Interactable());
    // A public room needs no name, and hides the name field.
    Click(anna, lobby.CreatePublicRoomToggle);
    EXPECT_TRUE(lobby.CreateRoomButton2->Interactable());
    EXPECT_FALSE(lobby.CreatePrivateRoomInputField->Owner().ActiveSelf());
    EXPECT_EQ(std::get<int>(anna.Stored().at("roomPublic")), 1);
    // Closes the create dialog so that the join button beneath it can be clicked.
    Key(anna, Platform::Key::Escape);

    Click(anna, lobby.JoinRoomButton);
    EXPECT_FALSE(lobby.JoinRoomButton2->Interactable());
    Type(anna, lobby.JoinRoomNameInputField, "y");
    EXPECT_TRUE(lobby.JoinRoomButton2->Interactable());
}

TEST_F(LobbyRooms, RandomJoinsMeetOnlyWithTheSameChoices) {
    // Tablanet, four players, normal pace; the first to look opens the room.
    Client& anna = AddClient("anna");
    Click(anna, anna.Lobby().ToggleOf(Core::GameName::Tbl));
    Click(anna, anna.Lobby().JoinRandomRoomButton);
    ASSERT_TRUE(InRoom(anna));
    EXPECT_TRUE(anna.CurrentRoom()->visible);
    // Copied as text, since it is compared with the rooms of clients that come later.
    const std::string opened = anna.CurrentRoom()->name;

    struct Case {
        const char* what;
        bool otherGame, twoPlayers, fast;
    };
    // Each row differs from anna's choices in one point only, so a wrong match shows which choice
    // was ignored.
    for (const Case& c : std::vector<Case>{{"another game", true, false, false},
                                           {"two players", false, true, false},
                                           {"fast pace", false, false, true}}) {
        SCOPED_TRACE(c.what);
        Client& other = AddClient(std::string("other ") + c.what);
        Core::Lobby& lobby = other.Lobby();
        // The game is clicked in each round because a fresh client starts with Sdm. Without the
        // click, the two rows that vary only players or pace would differ in the game too.
        Click(other, c.otherGame ? lobby.ToggleOf(Core::GameName::Cre)
                                 : lobby.ToggleOf(Core::GameName::Tbl));
        if (c.twoPlayers)
            Click(other, lobby.FourPlayersToggle);
        if (c.fast)
            Click(other, lobby.FastSpeedToggle);
        Click(other, lobby.JoinRandomRoomButton);
        ASSERT_TRUE(InRoom(other));
        EXPECT_NE(other.CurrentRoom()->name, opened);
        // Being alone shows that the client opened a room of its own, rather than joining one
        // opened in an earlier round.
        EXPECT_EQ(other.CurrentRoom()->members.size(), 1u);
    }

    Client& bert = AddClient("bert");
    Click(bert, bert.Lobby().ToggleOf(Core::GameName::Tbl));
    // Four rooms are open by now, one from anna and one from each round. Bert repeats anna's
    // choices, so only hers may take him.
    Click(bert, bert.Lobby().JoinRandomRoomButton);
    ASSERT_TRUE(InRoom(bert));
    EXPECT_EQ(bert.CurrentRoom()->name, opened);
    EXPECT_EQ(bert.CurrentRoom()->members.size(), 2u);
}

TEST_F(LobbyRooms, RoomOptionsFollowTheChoices) {
    Client& anna = AddClient("anna");
    Core::Lobby& lobby = anna.Lobby();
    Click(anna, lobby.FourPlayersToggle);  // two players
    Click(anna, lobby.FastSpeedToggle);
    Click(anna, lobby.ToggleOf(Core::GameName::Tbl));
    // The store is written as the toggles are clicked, before any room is made.
    EXPECT_EQ(std::get<int>(anna.Stored().at("roomPlayers")), 2);
    EXPECT_EQ(std::get<int>(anna.Stored().at("speed")), 1);
    EXPECT_EQ(std::get<int>(anna.Stored().at("game")), static_cast<int>(Core::GameName::Tbl));
    EXPECT_TRUE(lobby.TwoPlayersGo->ActiveSelf());
    EXPECT_FALSE(lobby.FourPlayersGo->ActiveSelf());
    EXPECT_TRUE(lobby.SpeedFastGo->ActiveSelf());

    auto options = anna.In([&] { return lobby.GetRoomOptions(); });
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->maxPlayers, 2);
    EXPECT_TRUE(options->visible);
    // Only the seats in use are listed, 0 and 1 for two players. The comparison covers the order
    // as well, so a reordered list fails.
    const std::vector<std::string> listed{"player0-Country", "player1-Country", "game",
                                          "speed",           "player0-ID",      "player1-ID"};
    EXPECT_EQ(options->lobbyProperties, listed);
    const Net::PropertySet& props = options->properties;
    EXPECT_EQ(props.at("game"), Net::Value(static_cast<int>(Core::GameName::Tbl)));
    EXPECT_EQ(props.at("speed"), Net::Value(1));
    EXPECT_EQ(props.at("step"), Net::Value(0));  // the game's own initial properties
    // The two seats exist from the start but hold no value until someone claims them. The third
    // seat has no property at all, as the room is for two.
    EXPECT_TRUE(props.at("player0-ID").IsNothing());
    EXPECT_TRUE(props.at("player1-ID").IsNothing());
    EXPECT_EQ(props.count("player2-ID"), 0u);

    // A game this build does not carry cannot be created, and says so.
    anna.In([&] {
        // From here on no properties can be made for Tbl, which is still the selected game, so
        // GetRoomOptions has nothing to return.
        Core::GamePropsRegistry::Unregister(Core::GameName::Tbl);
        return 0;
    });
    EXPECT_FALSE(anna.In([&] { return lobby.GetRoomOptions(); }).has_value());
    Click(anna, lobby.JoinRandomRoomButton);
    // No room is expected, so there is nothing to wait for. The second gives a request that was
    // sent by mistake time to show its effect.
    RunFor(1);
    EXPECT_EQ(anna.CurrentRoom(), nullptr);
    EXPECT_FALSE(anna.LoadingShown());
    EXPECT_TRUE(anna.In(
        [&] { return anna.engine->LogSink().Contains("No room can be made for Tablanet"); }));

    // 5 is one past Rem, the highest game number. Setting such a game directly throws, whereas an
    // unknown number in the stored values falls back to Sdm at the start.
    EXPECT_THROW(anna.In([&] {
        lobby.SetGame(static_cast<Core::GameName>(5));
        return 0;
    }),
                 std::out_of_range);
}

TEST_F(LobbyRooms, EachGameShowsItsOwnHeaderAndItsRoomsCarryItsInitialProperties) {
    Client& anna = AddClient("anna");
    Core::Lobby& lobby = anna.Lobby();
    struct Case {
        Core::GameName game;
        Platform::Toggle* toggle;
        Platform::GameObject* header;
        bool realDeck;  // the game's own initial properties (the world stubs Sevens, Tablanet)
    };
    // Sdm is selected at the start and therefore comes last, so each click in the loop really
    // changes the game.
    const std::vector<Case> cases{{Core::GameName::Mau, lobby.ToggleOf(Core::GameName::Mau),
                                   lobby.HeaderOf(Core::GameName::Mau), true},
                                  {Core::GameName::Rem, lobby.ToggleOf(Core::GameName::Rem),
                                   lobby.HeaderOf(Core::GameName::Rem), true},
                                  {Core::GameName::Tbl, lobby.ToggleOf(Core::GameName::Tbl),
                                   lobby.HeaderOf(Core::GameName::Tbl), false},
                                  {Core::GameName::Cre, lobby.ToggleOf(Core::GameName::Cre),
                                   lobby.HeaderOf(Core::GameName::Cre), true},
                                  {Core::GameName::Sdm, lobby.ToggleOf(Core::GameName::Sdm),
                                   lobby.HeaderOf(Core::GameName::Sdm), false}};
    // Holds one header more than there are games: AllHeader belongs to none of the cases, so it
    // must stay hidden in all of them.
    const std::vector<Platform::GameObject*> headers{lobby.AllHeader,
                                                     lobby.HeaderOf(Core::GameName::Sdm),
                                                     lobby.HeaderOf(Core::GameName::Tbl),
                                                     lobby.HeaderOf(Core::GameName::Mau),
                                                     lobby.HeaderOf(Core::GameName::Cre),
                                                     lobby.HeaderOf(Core::GameName::Rem)};
    EXPECT_TRUE(lobby.HeaderOf(Core::GameName::Sdm)->ActiveSelf()) << "Sevens at the start";
    for (const Case& c : cases) {
        const int value = static_cast<int>(c.game);
        Click(anna, c.toggle);
        EXPECT_EQ(std::get<int>(anna.Stored().at("game")), value);
        for (Platform::GameObject* header : headers)
            EXPECT_EQ(header->ActiveSelf(), header == c.header)
                << "game " << value << ", header " << header->Name();
        auto options = anna.In([&] { return lobby.GetRoomOptions(); });
        ASSERT_TRUE(options.has_value()) << "game " << value;
        EXPECT_EQ(options->properties.at("game"), Net::Value(value));
        // The stubbed games are left out, as their properties do not come from the real game and
        // need not hold a deck.
        if (c.realDeck) {
            EXPECT_EQ(options->properties.at("Deck").AsStrings().size(), 52u) << value;
        }
    }

    // A Mau Mau room opens offline with its table's properties.
    Click(anna, lobby.ToggleOf(Core::GameName::Mau));
    Click(anna, lobby.CreateOfflineRoomButton);
    ASSERT_TRUE(InRoom(anna));
    EXPECT_EQ(anna.CurrentRoom()->properties.at("game"),
              Net::Value(static_cast<int>(Core::GameName::Mau)));
    // Comes from the initial properties of Mau itself and not from the choices in the lobby, so it
    // shows that those reached the offline room too.
    EXPECT_TRUE(anna.CurrentRoom()->properties.contains("clockwise"));
}

// Online, a game whose table plays rooms the server runs gets such a room, by name or at
// random; offline nothing changes.
TEST_F(LobbyRooms, OnlineRoomsOfAServedGameAreRunByTheServerAndOfflineOnesAreNot) {
    auto served = [](const Client& client) -> std::string {
        // Gives the game and speed the server runs the room with, such as "cre/1" for Cre at fast
        // pace. The empty text stands both for no room and for a room without authority, so it
        // means something only after InRoom has passed.
        const Net::Room* room = client.CurrentRoom();
        if (room == nullptr || !room->authority)
            return "";
        return room->authority->game + "/" + std::to_string(room->authority->speed);
    };
    Client& anna = AddClient("anna");
    Click(anna, anna.Lobby().ToggleOf(Core::GameName::Cre));
    Click(anna, anna.Lobby().FastSpeedToggle);
    CreatePrivateRoom(anna, "eights");
    ASSERT_TRUE(InRoom(anna));
    EXPECT_EQ(served(anna), "cre/1");
    Client& bert = AddClient("bert");
    JoinByName(bert, "eights");
    ASSERT_TRUE(InRoom(bert));
    EXPECT_EQ(served(bert), "cre/1") << "a member who joins by name knows it too";
    // The server holds the cards: bert sees the deck as a count.
    EXPECT_EQ(bert.CurrentRoom()->properties.at("Deck").Kind(), Net::ValueKind::Int);

    Client& cleo = AddClient("cleo");
    Click(cleo, cleo.Lobby().ToggleOf(Core::GameName::Mau));
    Click(cleo, cleo.Lobby().JoinRandomRoomButton);
    ASSERT_TRUE(InRoom(cleo));
    // Cleo kept the normal pace, hence the 0. No room of this game was open, so her random join
    // made one, and dora's must find it.
    EXPECT_EQ(served(cleo), "mau/0");
    Client& dora = AddClient("dora");
    Click(dora, dora.Lobby().ToggleOf(Core::GameName::Mau));
    Click(dora, dora.Lobby().JoinRandomRoomButton);
    ASSERT_TRUE(InRoom(dora));
    EXPECT_EQ(dora.CurrentRoom()->name, cleo.CurrentRoom()->name);
    EXPECT_EQ(served(dora), "mau/0");

    Client& emil = AddClient("emil");
    Click(emil, emil.Lobby().ToggleOf(Core::GameName::Cre));
    Click(emil, emil.Lobby().CreateOfflineRoomButton);
    ASSERT_TRUE(InRoom(emil));
    EXPECT_EQ(served(emil), "") << "offline play stays as it is";
    // The same game as anna's, but here the deck is the full list of cards and not a count,
    // because the client runs the offline room itself.
    EXPECT_EQ(emil.CurrentRoom()->properties.at("Deck").Kind(), Net::ValueKind::StringArray);
}

TEST_F(LobbyRooms, ScreenChangeCarriesOpenPanelsAndClosesTheLobbysOwn) {
    Client& anna = AddClient("anna");
    Click(anna, anna.lobbyScene.RoomsButton);
    ASSERT_TRUE(anna.lobbyScene.Rooms->Owner().ActiveSelf());
    UI::Popup* popup = anna.In([] { return UI::Popup::ShowNew("hello", 3); });
    ASSERT_NE(popup, nullptr);

    // The room list covers the lobby's buttons.
    anna.In([&] {
        anna.Lobby().CreateOfflineRoom();
        return 0;
    });
    ASSERT_TRUE(InRoom(anna));
    EXPECT_FALSE(anna.lobbyScene.Rooms->Owner().ActiveSelf());
    // The popup is held by a raw pointer, so a Ref is used to ask whether it still exists before
    // the next lines reach through it.
    ASSERT_TRUE(Platform::Ref<UI::Popup>(popup));
    EXPECT_TRUE(popup->Owner().ActiveInHierarchy());
    // It must have moved under the room screen. Left under the lobby, it would be hidden together
    // with that screen.
    EXPECT_TRUE(popup->Owner().IsChildOf(*anna.roomScene.Screen));
}

}  // namespace
