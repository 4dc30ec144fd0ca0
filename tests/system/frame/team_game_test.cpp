/*
 * Checks that the two team piles of a table are laid out so that the local user's team has the
 * lower one, whichever seat the user gets. The parameter is the user's seat: a bot is put on the
 * other one, the room is opened, and the positions are compared in world coordinates. Closing the
 * screen must undo both the swap and the cards in the piles.
 */
#include <gtest/gtest.h>

#include "cards/card_stack.hpp"
#include "system/frame/room_world.hpp"

namespace {

using World::Client;

// The team frame alone: no states.
class TeamTable : public Games::TeamGameBase {
  protected:
    // No state object is ever made, so the table stays still and only the work of the base class
    // is observed.
    std::unique_ptr<Games::StateImpl> CreateState(int, const Net::PropertySet&) override {
        return nullptr;
    }
    std::string StateName(int state) const override { return std::to_string(state); }
    int TurnTimeFor(int speed) const override { return speed == 1 ? 10 : 20; }
};

class TeamGameTest : public World::Fixture, public ::testing::WithParamInterface<int> {};

TEST_P(TeamGameTest, TheLocalTeamsPileIsAlwaysTheLowerOne) {
    const int mySeat = GetParam();
    Client& a = AddClient("a");
    TeamTable* table =
        a.In([&] { return a.scene.AddGame<TeamTable>(Core::GameName::Tbl, "TeamTable"); });
    auto options = Options(2);
    // The scene already holds the tiny game under Cre, so the room must name the team table to be
    // played on this one.
    options.properties["game"] = static_cast<int>(Core::GameName::Tbl);
    options.properties["Pile0"] = Net::Value::Strings{"0-0", "0-1"};
    // For mySeat 0 the bot takes seat 1, and for mySeat 1 it takes seat 0, which leaves the user
    // only the wanted seat.
    options.properties[Core::Player::PropId(1 - mySeat)] = Core::Player::BotId;
    ASSERT_TRUE(a.room->CreateRoom("r", options));
    ASSERT_TRUE(RunUntil([&] { return a.CurrentRoom() != nullptr; }, 5));
    Open(a);
    ASSERT_TRUE(RunUntil([&] { return a.In([] { return Core::RoomTable::Playing(); }); }, 5));

    a.In([&] {
        ASSERT_EQ(Core::RoomTable::Me()->Seat, mySeat);
        const auto lower = table->FirstPile->Transform().WorldPosition().y;
        const auto upper = table->SecondPile->Transform().WorldPosition().y;
        Cards::CardStack* mine = Core::RoomTable::Me()->Pile;
        EXPECT_EQ(mine, mySeat == 0 ? table->FirstPile : table->SecondPile);
        EXPECT_EQ(table->TeamsPile.at(Core::Team::First), table->FirstPile);
        EXPECT_EQ(table->TeamsPile.at(Core::Team::Second), table->SecondPile);
        EXPECT_EQ(table->Swapped(), mySeat == 1);
        if (mySeat == 1) {
            EXPECT_GT(lower, upper) << "the first team's pile moved up";
        }
        EXPECT_LT(mine->Transform().WorldPosition().y,
                  (mine == table->FirstPile ? table->SecondPile : table->FirstPile)
                      ->Transform()
                      .WorldPosition()
                      .y);
        EXPECT_EQ(table->FirstPile->Cards.size(), 2u) << "team piles fill from the room";
        // The options leave the speed at 0, so TurnTimeFor gives 20 and not 10.
        EXPECT_EQ(table->TurnTime, 20);
    });

    // Read before closing; for seat 0 nothing was swapped, so closing must leave exactly this
    // height.
    const float firstY = a.In([&] { return table->FirstPile->Transform().WorldPosition().y; });
    a.In([&] { a.scene.Close(); });
    a.In([&] {
        EXPECT_FALSE(table->Swapped());
        EXPECT_LT(table->FirstPile->Transform().WorldPosition().y,
                  table->SecondPile->Transform().WorldPosition().y)
            << "put back on leaving";
        EXPECT_TRUE(table->FirstPile->Cards.empty());
        if (mySeat == 0) {
            EXPECT_EQ(table->FirstPile->Transform().WorldPosition().y, firstY);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(EvenAndOddSeat, TeamGameTest, testing::Values(0, 1));

}  // namespace
