/*
 * Checks that the rules answer bad input with a RoomError. FromRoom must refuse rooms with
 * malformed cards, seats or piles, and Apply and Advance must refuse moves and transitions that do
 * not suit the position. Most cases go through CrazyEights, with a few for Sevens, Tablanet and
 * Remi.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/games.hpp"

namespace {

using namespace Rules;
using Names = std::vector<std::string>;

// A room FromRoom must refuse at the given number of seats. The seat count matters: current 2 is
// outside a table of two, whose seats are 0 and 1.
struct BadRoom {
    const char* what;
    RoomProperties room;
    int players;
};

// A room that does not describe a position is refused with a clear error, never read halfway.
TEST(RoomErrors, MalformedRoomsAreRefused) {
    // Each room holds little beyond its fault. State 3 appears where the fault is in dropCard,
    // which a drop needs.
    const std::vector<BadRoom> cases{
        {"a rank out of range", {{"Deck", Names{"0-13"}}}, 2},
        {"a name with a leading zero", {{"Board", Names{"01-2"}}}, 2},
        {"a pile that is not a list", {{"Deck", std::string("0-1")}}, 2},
        {"a seat on turn outside the table", {{"current", 2}}, 2},
        {"a negative seat on turn", {{"current", -1}}, 4},
        {"three seats", {}, 3},
        {"a card in two piles", {{"Deck", Names{"0-1"}}, {"Hand1", Names{"0-1"}}}, 2},
        {"a card twice in one pile", {{"Board", Names{"2-2", "2-2"}}}, 2},
        {"a drop without its card", {{"state", 3}}, 2},
        {"a drop of a malformed card", {{"state", 3}, {"dropCard", std::string("x")}}, 2},
    };
    for (const auto& c : cases)
        EXPECT_THROW(CrazyEights::FromRoom(c.room, c.players), RoomError) << c.what;

    EXPECT_THROW(Sevens::FromRoom({{"first", 2}}, 2), RoomError);
    EXPECT_THROW(Tablanet::FromRoom({{"Board", Names{"3-3"}}, {"Pile1", Names{"3-3"}}}, 4),
                 RoomError);
    // The hand card is well formed, so the bad rank inside the boardCards list has to be noticed.
    EXPECT_THROW(
        Tablanet::FromRoom(
            {{"state", 5}, {"handCard", std::string("1-1")}, {"boardCards", Names{"1-99"}}}, 2),
        RoomError);
    EXPECT_THROW(Remi::FromRoom({{"state", 3}, {"dropCard", std::string("5-1")}}, 2), RoomError);
}

TEST(RoomErrors, MovesAndTransitionsOutOfTurnAreRefused) {
    // State 2 is Play. Against 1-3 on the board, 0-3 fits by rank but is no eight, which is rank
    // 6. 2-6 is an eight, yet laid as a plain Drop it matches neither suit nor rank.
    const auto play = CrazyEights::FromRoom({{"state", 2},
                                             {"current", 0},
                                             {"Board", Names{"1-3"}},
                                             {"Hand0", Names{"0-3", "2-6"}},
                                             {"Deck", Names{"3-5"}}},
                                            2);
    using CrazyEights::MoveKind;
    const std::vector<std::pair<const char*, CrazyEights::Move>> illegal{
        {"a card the seat does not hold", {MoveKind::Drop, ParseCard("1-4")}},
        {"a card that does not fit", {MoveKind::Drop, ParseCard("2-6")}},
        {"a plain card laid as an eight", {MoveKind::DropEight, ParseCard("0-3")}},
        {"a pass while the deck has cards", {MoveKind::Pass}},
    };
    for (const auto& [what, move] : illegal) {
        // Both ways in are checked, so that IsLegal and Apply cannot disagree on a move.
        EXPECT_FALSE(CrazyEights::IsLegal(play, move)) << what;
        EXPECT_THROW(CrazyEights::Apply(play, move), RoomError) << what;
    }
    EXPECT_THROW(CrazyEights::Advance(play), RoomError) << "Play waits for a decision";

    // A drop written by someone else of a card the seat does not hold.
    const auto foreign = CrazyEights::FromRoom(
        {{"state", 3}, {"dropCard", std::string("1-4")}, {"Hand0", Names{"0-3"}}}, 2);
    // FromRoom accepts this room because 1-4 is a well-formed card. That the seat holds only 0-3
    // is noticed when the drop is carried out.
    EXPECT_THROW(CrazyEights::Advance(foreign), RoomError);
    const auto start = CrazyEights::Initial(2);
    EXPECT_FALSE(CrazyEights::IsLegal(start, {MoveKind::Take}));
}

}  // namespace
