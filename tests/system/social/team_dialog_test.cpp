/*
 * Checks how players in a four-seat room are split over two teams, using up to three simulated
 * clients in one world. Even seats form the first team and odd seats the second, so each expected
 * seat number follows from who sat down before. The room tests start from a host on seat 0, then
 * fill seats with bots, tap a team button or let two clients race for one seat. A claim is settled
 * some time after the click, so seats are awaited with RunUntil. The last test needs no room and
 * checks only how a scene connects the dialog to a table.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/text.hpp"
#include "system/social/social_world.hpp"

namespace {

using Social::Client;

class TeamDialogTest : public Social::Fixture {
  protected:
    bool Shown(Client& c) {
        return c.In([&] { return c.teams.Dialog->IsShown(); });
    }
    std::string FirstList(Client& c) { return c.teams.Dialog->FirstTeamText->GetText(); }
    std::string SecondList(Client& c) { return c.teams.Dialog->SecondTeamText->GetText(); }
    // The seat must already be taken in the viewer's own view of the table, as the result of
    // SeatPlayer is used unchecked.
    std::string NameOn(Client& viewer, int seat) { return viewer.SeatPlayer(seat)->Username; }
    // Gives -1 while the client has no player, so a test can wait for 0 or more.
    int SeatOf(Client& c) { return c.Me() ? c.Me()->Seat : -1; }

    // Ana's four-player room; the joiner's dialog is open once its room screen is.
    Client& HostAndJoin(Client& host, const std::string& joiner) {
        Create(host, "teams", 4);
        // The host must sit before the guest exists, so that it gets seat 0. This is an EXPECT
        // because ASSERT needs a function returning void.
        EXPECT_TRUE(RunUntil([&] { return host.Me() != nullptr; }, 5));
        Client& guest = AddClient(joiner);
        Join(guest, "teams");
        Step();
        return guest;
    }
};

TEST_F(TeamDialogTest, ListsFollowTheSeatsAndACompleteTeamSendsTheJoinerToTheOther) {
    Client& ana = AddClient("Ana");
    Client& ben = HostAndJoin(ana, "Ben");
    ASSERT_EQ(SeatOf(ana), 0);
    ASSERT_TRUE(Shown(ben));
    EXPECT_EQ(FirstList(ben), "Ana");
    EXPECT_EQ(SecondList(ben), "");

    AddBot(ana);  // seat 1
    EXPECT_TRUE(Shown(ben));
    EXPECT_EQ(SecondList(ben), NameOn(ben, 1));
    // With seats 0 and 1 taken each team has one place left, so Ben still has a real choice.
    EXPECT_EQ(SeatOf(ben), -1);

    AddBot(ana);  // seat 2 completes the first team while Ben looks
    ASSERT_TRUE(RunUntil([&] { return SeatOf(ben) >= 0; }, 5));
    EXPECT_EQ(SeatOf(ben), 3);
    EXPECT_FALSE(Shown(ben));
}

TEST_F(TeamDialogTest, AJoinerFindingTheFirstTeamCompleteIsSeatedWithoutAClick) {
    Client& ana = AddClient("Ana");
    Create(ana, "teams", 4);
    ASSERT_TRUE(RunUntil([&] { return ana.Me() != nullptr; }, 5));
    // The bots take seats 1 and 2. With Ana on 0 the first team is full and seat 3 is the last one
    // free.
    AddBot(ana);
    AddBot(ana);
    Client& ben = AddClient("Ben");
    Join(ben, "teams");
    EXPECT_FALSE(Shown(ben));  // chose in its first frame
    ASSERT_TRUE(RunUntil([&] { return SeatOf(ben) >= 0; }, 5));
    EXPECT_EQ(SeatOf(ben), 3);
}

TEST_F(TeamDialogTest, ChoosingATeamTakesItsNextSeat) {
    Client& ana = AddClient("Ana");
    Client& ben = HostAndJoin(ana, "Ben");
    Tap(ben, ben.teams.Dialog->FirstTeamButton);
    EXPECT_FALSE(Shown(ben));
    ASSERT_TRUE(RunUntil([&] { return SeatOf(ben) >= 0; }, 5));
    EXPECT_EQ(SeatOf(ben), 2);

    // The first team is complete now: the next joiner goes to the second one.
    Client& cid = AddClient("Cid");
    Join(cid, "teams");
    ASSERT_TRUE(RunUntil([&] { return SeatOf(cid) >= 0; }, 5));
    // Seats 1 and 3 are both free here, and the lower one is given first.
    EXPECT_EQ(SeatOf(cid), 1);
}

TEST_F(TeamDialogTest, ALostClaimShowsTheDialogAgain) {
    Client& ana = AddClient("Ana");
    Client& ben = HostAndJoin(ana, "Ben");
    Client& cid = AddClient("Cid");
    Join(cid, "teams");
    Step();
    ASSERT_TRUE(Shown(ben) && Shown(cid));

    // Both ask for seat 1 in the same frame; the server lets one claim through.
    for (Client* c : {&ben, &cid}) {
        c->In([&] {
            // The click goes to the middle of the button, converted to world coordinates. The
            // world isn't stepped between the two clients, so neither can see the other's claim
            // before making its own.
            const auto rect = c->teams.Dialog->SecondTeamButton->Transform().LocalRect();
            const auto at = c->teams.Dialog->SecondTeamButton->Transform().LocalToWorld(
                {rect.x + rect.width / 2, rect.y + rect.height / 2, 0});
            Platform::Input::InjectClick(at.x, at.y);
            return 0;
        });
    }
    Step();
    ASSERT_FALSE(Shown(ben));
    ASSERT_FALSE(Shown(cid));
    ASSERT_TRUE(RunUntil([&] { return SeatOf(ben) == 1 || SeatOf(cid) == 1; }, 5));
    // Either client may win the race, so the roles are read from the outcome.
    Client& winner = SeatOf(ben) == 1 ? ben : cid;
    Client& loser = SeatOf(ben) == 1 ? cid : ben;
    ASSERT_TRUE(RunUntil([&] { return Shown(loser); }, 5));
    EXPECT_EQ(SeatOf(loser), -1);
    EXPECT_EQ(FirstList(loser), "Ana");
    EXPECT_EQ(SecondList(loser), winner.name);

    Tap(loser, loser.teams.Dialog->SecondTeamButton);
    ASSERT_TRUE(RunUntil([&] { return SeatOf(loser) >= 0; }, 5));
    // The winner holds seat 1, which leaves seat 3 for the second team.
    EXPECT_EQ(SeatOf(loser), 3);
}

// A team table added after the social panels gets the team dialog as its seat picker too.
TEST(TeamDialogWiringTest, TeamTablesAddedAfterThePanelsPickSeatsWithTheTeamDialog) {
    Platform::Engine engine;
    Platform::EngineScope scope(engine);
    App::RoomScene::PlaceholderSprites();
    App::RoomScene scene = App::RoomScene::Build();
    scene.AddSocialPanels();
    auto* team = scene.AddGame<Social::QuietTable>(Core::GameName::Tbl, "TblTable");
    // Without this check the comparison below would also pass for two null pointers.
    ASSERT_NE(scene.Teams.Root(), nullptr);
    EXPECT_EQ(team->SeatPicker(), scene.Teams.Root());
}

}  // namespace
