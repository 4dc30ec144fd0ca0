/*
 * Checks who sits left and right of a seat on a round table, and the card and bot times for pairs
 * of speed and size.
 */
#include "core/seat_arithmetic.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/room_timing.hpp"

namespace {

using Core::RoomTiming;
using Core::SeatArithmetic;

struct Seated {
    int Seat;
};

TEST(SeatArithmetic, WrapsAroundTheTable) {
    const std::vector<Seated> four{{0}, {1}, {2}, {3}};
    EXPECT_EQ(SeatArithmetic::Right(four, four[3]).Seat, 0);
    EXPECT_EQ(SeatArithmetic::Left(four, four[0]).Seat, 3);
    EXPECT_EQ(SeatArithmetic::Right(four, four[1]).Seat, 2);
    EXPECT_EQ(SeatArithmetic::Left(four, four[2]).Seat, 1);

    // With two seated, both neighbours are the one other player; elements are pointers here, so
    // the checks compare addresses.
    const std::vector<const Seated*> two{&four[0], &four[1]};
    for (const Seated* p : two) {
        EXPECT_EQ(SeatArithmetic::Right(two, p), SeatArithmetic::Left(two, p));
        EXPECT_NE(SeatArithmetic::Right(two, p), p);
    }
}

TEST(RoomTiming, Table) {
    struct Case {
        int speed, size;
        float card, bot;
    };
    // Size affects only the bot time: at speed 0 it rises from 0.5 to 1.5 between sizes 2 and 4,
    // while card time stays 0.6.
    const Case cases[] = {
        {0, 2, 0.6f, 0.5f}, {1, 2, 0.3f, 0.5f}, {0, 4, 0.6f, 1.5f}, {1, 4, 0.3f, 1.0f}};
    for (auto c : cases) {
        EXPECT_FLOAT_EQ(RoomTiming::CardTime(c.speed), c.card) << c.speed << "/" << c.size;
        EXPECT_FLOAT_EQ(RoomTiming::BotTime(c.speed, c.size), c.bot) << c.speed << "/" << c.size;
    }
}

}  // namespace
