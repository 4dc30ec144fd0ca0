// The room list: the selected game only, the filter and its setting, occupancy, flags, joining.

#include <string>
#include <vector>

#include <iostream>
#include "engine/input/event_system.hpp"
#include "engine/ui/image.hpp"
#include "system/lobby/lobby_world.hpp"
#include "ui/room_entry.hpp"
#include "ui/rooms_dialog.hpp"

namespace {

using LobbyWorld::Client;
using LobbyWorld::Fixture;

// Every test gets a fresh world. The helpers only read what a viewer's dialog shows, so a test
// must first open the dialog and let the world run.
class RoomsList : public Fixture {
  protected:
    // A public room opened by a new client with these choices.
    Client& Open(const std::string& name, bool tablanet, bool twoPlayers, bool fast) {
        // The new client has no stored settings, so the three clicks below are departures from the
        // defaults: Sevens, four players, normal pace.
        Client& host = AddClient(name);
        Core::Lobby& lobby = host.Lobby();
        if (tablanet)
            Click(host, lobby.ToggleOf(Core::GameName::Tbl));
        // The toggle starts on, so one click turns it off and the room gets two seats.
        if (twoPlayers)
            Click(host, lobby.FourPlayersToggle);
        if (fast)
            Click(host, lobby.FastSpeedToggle);
        // Within a test each call uses choices that no earlier room has, so the random join ends
        // in a room of its own.
        Click(host, lobby.JoinRandomRoomButton);
        EXPECT_TRUE(InRoom(host));
        return host;
    }

    static std::vector<std::string> Statuses(Client& viewer) {
        std::vector<std::string> statuses;
        for (auto& entry : viewer.lobbyScene.Rooms->Entries())
            statuses.push_back(entry->Status->GetText());
        return statuses;
    }

    // Gives one string per image, with "-" for a hidden one, so a comparison checks the position
    // of a flag as well as its name.
    static std::vector<std::string> ShownFlags(const UI::RoomEntry& entry) {
        std::vector<std::string> flags;
        for (Platform::Image* image : entry.Countries)
            flags.push_back(image->Owner().ActiveSelf() ? image->GetSprite()->name : "-");
        return flags;
    }
};

// Two of the three rooms are Tbl rooms, so the unfiltered list holds the four-seat and the
// two-seat one. The filter compares rooms with the viewer's own lobby choices, which drops the
// fast room for two.
TEST_F(RoomsList, ShowsTheSelectedGameAndTheFilterNarrowsItAndIsRemembered) {
    Open("sevens-4", false, false, false);
    Open("tablanet-4", true, false, false);
    Open("tablanet-2-fast", true, true, true);

    Client& viewer = AddClient("viewer");
    Core::Lobby& lobby = viewer.Lobby();
    UI::RoomsDialog& dialog = *viewer.lobbyScene.Rooms;
    Click(viewer, lobby.ToggleOf(Core::GameName::Tbl));
    Click(viewer, viewer.lobbyScene.RoomsButton);
    RunFor(0.2);
    EXPECT_EQ(Statuses(viewer), (std::vector<std::string>{"(1/4)", "(1/2)"}));
    EXPECT_FALSE(dialog.NoRoomsText->Owner().ActiveSelf());

    // Four players, normal pace: the filter keeps one.
    Click(viewer, dialog.FilterToggle);
    EXPECT_TRUE(dialog.FilterRooms());
    EXPECT_EQ(Statuses(viewer), (std::vector<std::string>{"(1/4)"}));
    // The setting is kept as an int; std::get throws if the store holds another type under this
    // key.
    EXPECT_EQ(std::get<int>(viewer.Stored().at("filterRooms")), 1);

    // Sevens has one room, Crazy Eights none: the empty text shows.
    Key(viewer, Platform::Key::Escape);
    Click(viewer, lobby.ToggleOf(Core::GameName::Cre));
    Click(viewer, viewer.lobbyScene.RoomsButton);
    EXPECT_TRUE(Statuses(viewer).empty());
    EXPECT_TRUE(dialog.NoRoomsText->Owner().ActiveSelf());
    EXPECT_EQ(dialog.NoRoomsText->GetText(), "Currently there are no public rooms.");

    // The next start keeps the filter on (and Crazy Eights, the last game chosen).
    const LobbyWorld::StoredValues stored = viewer.Stored();
    // The values had to be copied before this line, because Stored() returns a reference into the
    // client's own store. After it viewer, lobby and dialog all dangle.
    std::erase_if(clients, [&](const auto& c) { return c.get() == &viewer; });
    Client& again = AddClient("again", stored);
    EXPECT_TRUE(again.Lobby().ToggleOf(Core::GameName::Cre)->IsOn());
    Click(again, again.Lobby().ToggleOf(Core::GameName::Sdm));
    Click(again, again.lobbyScene.RoomsButton);
    EXPECT_TRUE(again.lobbyScene.Rooms->FilterToggle->IsOn());
    // Without another click on the filter, the list is already narrowed to the viewer's choices.
    EXPECT_EQ(Statuses(again), (std::vector<std::string>{"(1/4)"}));  // Sevens, 4, normal
}

TEST_F(RoomsList, SeatsHeldByBotsCountAndFlagsArePackedFromTheFirst) {
    Client& host = Open("host", false, false, false);
    // The host must have its own player at the table before it can add bots.
    ASSERT_TRUE(RunUntil([&] { return host.In([] { return Core::RoomTable::Me() != nullptr; }); }, 2));
    Click(host, host.roomScene.AddBotButton);
    RunFor(0.3);
    Click(host, host.roomScene.AddBotButton);
    RunFor(0.3);
    ASSERT_EQ(host.In([] { return Core::RoomTable::Players().size(); }), 3u);

    Client& viewer = AddClient("viewer");
    Click(viewer, viewer.lobbyScene.RoomsButton);
    // The count is polled because it reaches the viewer with a delay: one human and two bots make
    // 3 of 4. The message is built only on failure, and its empty check keeps [0] from reading an
    // empty vector.
    ASSERT_TRUE(RunUntil([&] { return Statuses(viewer) == std::vector<std::string>{"(3/4)"}; }, 2))
        << (Statuses(viewer).empty() ? "no entry" : Statuses(viewer)[0]);
    const UI::RoomEntry& entry = *viewer.lobbyScene.Rooms->Entries().at(0);
    // One human flag, in the first image; the bots have none.
    EXPECT_EQ(ShownFlags(entry), (std::vector<std::string>{"Iceland", "-", "-", "-"}));

    // Joining from the entry.
    Click(viewer, entry.Join);
    ASSERT_TRUE(InRoom(viewer));
    EXPECT_EQ(viewer.CurrentRoom()->name, host.CurrentRoom()->name);
}

// The properties are listed out of seat order on purpose: player1 gives "si" and player3 gives
// "hr". The country of player7 is dropped, as the room has only seats 0 to 3.
TEST_F(RoomsList, CountriesTakeOnlySeatsWithAFlagInSeatOrder) {
    Net::RoomInfo room;
    room.maxPlayers = 4;
    room.playerCount = 2;
    room.properties = {{"player3-Country", "hr"}, {"player1-Country", "si"},
                       {"player0-ID", "-1"},      {"player1-ID", "a"},
                       {"player3-ID", "b"},       {"player7-Country", "rs"}};
    EXPECT_EQ(UI::RoomsDialog::Countries(room), (std::vector<std::string>{"si", "hr"}));
    // Seats count by their ID: players 0, 1 and 3 make 3, although playerCount says 2. The ID "-1"
    // counts too, but without a country it adds no flag.
    EXPECT_EQ(UI::RoomsDialog::TakenSeats(room), 3);
    room.properties.clear();
    // With no seat properties at all, the count falls back to playerCount.
    EXPECT_EQ(UI::RoomsDialog::TakenSeats(room), 2);
}

}  // namespace
