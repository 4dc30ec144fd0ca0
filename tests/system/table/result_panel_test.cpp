// The end of a game as the result panel shows it, on an offline table against bots run on
// virtual time until its first game ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/player.hpp"
#include "core/rum.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"
#include "localization/translate.hpp"
#include "system/crazyeights/crazy_eights_world.hpp"
#include "system/tablanet/tablanet_world.hpp"
#include "ui/result_panel.hpp"

namespace {

using Localization::Translate;

// Plain copies of the panel's texts, so they can still be compared after the panel changes or
// hides. The three vectors grow together, so one index is the same row in names, game and total.
struct Seen {
    std::string title, teams;
    std::vector<std::string> names, game, total;
};

// What the panel shows, row by row, read once it is up.
Seen Read(const UI::ResultPanel& panel) {
    Seen seen{panel.Title->GetText(), panel.TeamLine->GetText(), {}, {}, {}};
    for (const UI::ResultPanel::Row& row : panel.Rows) {
        // Inactive rows are left out, so the length of names is the number of rows a player sees.
        // The tests then use the index as the seat, which needs the shown rows to come in seat
        // order.
        if (!row.object->ActiveSelf())
            continue;
        seen.names.push_back(row.name->GetText());
        seen.game.push_back(row.game->GetText());
        seen.total.push_back(row.total->GetText());
    }
    return seen;
}

class TablanetResults : public TablanetWorld::Fixture {};

TEST_F(TablanetResults, TheFirstGameEndsWithBothTeamsScoresEveryPlayersPointsAndTheWinners) {
    auto& a = AddClient("a", 0, true);
    CreateAndOpen(a, Options(4));
    UI::ResultPanel* panel = a.scene.Results;
    // The panel is read only once the wait has seen it showing. If no game ends within the limit,
    // the assertion stops the test here instead of comparing the texts of a hidden panel.
    ASSERT_TRUE(RunUntil([&] { return a.In([&] { return panel->Showing(); }); }, 900));
    const Seen seen = a.In([&] { return Read(*panel); });
    // Fatal on a mismatch, because the loop below indexes all three vectors up to seat 3.
    ASSERT_EQ(seen.names.size(), 4u);

    // The panel's points are the room's: each seat got its team's score.
    const Net::PropertySet& room = a.Props();
    // Kept by seat, for the team comparisons after the loop.
    std::vector<int> points;
    for (int seat = 0; seat < 4; ++seat) {
        points.push_back(room.at(Core::Player::PropPoints(seat)).AsInt());
        // This is the first game, so what a player won in it equals the running total, and one
        // property checks both columns.
        EXPECT_EQ(seen.total[static_cast<std::size_t>(seat)], std::to_string(points.back()));
        // Only a gain above zero carries a sign: 14 reads "+14" and 0 reads plain "0".
        EXPECT_EQ(seen.game[static_cast<std::size_t>(seat)],
                  (points.back() > 0 ? "+" : "") + std::to_string(points.back()));
        EXPECT_EQ(seen.names[static_cast<std::size_t>(seat)],
                  room.at(Core::Player::PropName(seat)).AsString());
    }
    // Partners sit opposite each other, seats 0 and 2 against 1 and 3, so seats 0 and 1 are enough
    // to stand for the two teams below.
    EXPECT_EQ(points[0], points[2]);
    EXPECT_EQ(points[1], points[3]);
    a.In([&] {
        EXPECT_EQ(seen.teams, Translate::Get(Translate::Translation::TeamPoints) + ":  " +
                                  std::to_string(points[0]) + " : " + std::to_string(points[1]));
        // With 14 : 11 this picks the first team. On equal scores it falls to the second, but that
        // value goes unused, since the title check then expects the drawn text, which names no
        // team.
        const auto team = points[0] > points[1] ? Translate::Translation::FirstTeam
                                                : Translate::Translation::SecondTeam;
        EXPECT_EQ(seen.title, points[0] == points[1]
                                  ? Translate::Get(Translate::Translation::GameDrawn)
                                  : Translate::Fill(Translate::Get(Translate::Translation::GameWon),
                                                    Translate::Get(team)));
        return 0;
    });
    // 22 card points and 3 for most cards between them, and tablas on top.
    EXPECT_GE(points[0] + points[1], 22);

    // It goes by itself while the next game is dealt.
    EXPECT_TRUE(RunUntil([&] { return a.In([&] { return !panel->Showing(); }); }, 10));
}

class CrazyEightsResults : public CrazyEightsWorld::Fixture {};

TEST_F(CrazyEightsResults, TheWinnerIsNamedWithTheGamesPointAndEveryTotal) {
    auto& a = AddClient("a", true);
    CreateAndOpen(a, Room(2, {"a"}));
    UI::ResultPanel* panel = a.scene.Results;
    ASSERT_TRUE(RunUntil([&] { return a.In([&] { return panel->Showing(); }); }, 1200));
    const Seen seen = a.In([&] { return Read(*panel); });
    // Both seats must have a row before the loop indexes them.
    ASSERT_EQ(seen.names.size(), 2u);
    const Net::PropertySet& room = a.Props();
    int winners = 0;
    for (std::size_t seat = 0; seat < 2; ++seat) {
        const int total = room.at(Core::Player::PropPoints(static_cast<int>(seat))).AsInt();
        EXPECT_EQ(seen.total[seat], std::to_string(total));
        // The winner gets exactly one point and the other player none, so after one game a total
        // of 1 also marks who won.
        EXPECT_EQ(seen.game[seat], total == 1 ? "+1" : "0");
        if (total == 1) {
            ++winners;
            a.In([&] {
                // The name in the title is compared with the winner's own row, so the title and
                // the table must agree on who won.
                EXPECT_EQ(seen.title,
                          Translate::Fill(Translate::Get(Translate::Translation::GameWon),
                                          seen.names[seat]));
                return 0;
            });
        }
    }
    // The title is checked only inside the winner's branch. Without this count, two totals of 0
    // would skip that check and still pass.
    EXPECT_EQ(winners, 1);
    // Each plays alone here, so the team line has to be empty.
    EXPECT_EQ(seen.teams, "");
}

}  // namespace
