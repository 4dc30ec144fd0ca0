/*
 * Plays several simulated clients through a room and checks where a player is drawn, how its score
 * is written, what becomes of its seat when it leaves, and which name a bot gets. A test builds
 * the room, advances the shared world with RunUntil or RunFor until the network traffic has
 * arrived, and then looks at one client through In. RoomTable is reached by static calls whose
 * answer depends on the client being run, so they belong inside In. What was sent is judged from
 * the writes a client has heard, and what is seen from the active state and canvas rectangles of
 * its components.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "system/frame/room_world.hpp"
#include "utils/g_random.hpp"

namespace {

using World::Client;

// Searches the players of the client being run, so call it inside In. An empty seat gives nullptr;
// check for that wherever the seat may have been freed.
Core::Player* AtSeat(int seat) {
    for (Core::Player* p : Core::RoomTable::Players())
        if (p->Seat == seat)
            return p;
    return nullptr;
}

// An object without a parent gives an empty name, so an unplaced player fails a comparison with a
// seat anchor instead of dereferencing null.
std::string Anchor(const Core::Player& p) {
    return p.Owner().Parent() ? p.Owner().Parent()->Name() : "";
}

bool Shown(const Platform::Component* c) {
    return c->Owner().ActiveSelf();
}

// Counts writes, not values: a write that carries the key among others counts once, and so does
// one that removes it. Compare two readings, since joining the room has already produced writes.
int WritesOf(const Client& client, const std::string& key) {
    int n = 0;
    for (const auto& write : client.heard)
        n += write.contains(key) ? 1 : 0;
    return n;
}

// Where an object is drawn on the canvas (unrotated): left, bottom, right, top.
struct Extent {
    float left, bottom, right, top;
    // The comparisons are strict, so rectangles that only share an edge do not overlap: with right
    // at 10 and the other's left at 10, 10 < 10 is false.
    bool Overlaps(const Extent& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    // The margin absorbs rounding in the change to world coordinates: an edge 0.0005 outside still
    // passes, one 0.002 outside fails.
    bool Inside(const Extent& o) const {
        return left >= o.left - 1e-3f && right <= o.right + 1e-3f && bottom >= o.bottom - 1e-3f &&
               top <= o.top + 1e-3f;
    }
};

// Transforms two opposite corners and sorts their coordinates, so a mirrored object still gets
// left < right. With a rotation two corners would not be enough to bound the object.
Extent OnCanvas(const Platform::Component& c) {
    const auto& t = c.Owner().Transform();
    const auto r = t.LocalRect();
    const Platform::Vec3 a = t.LocalToWorld({r.x, r.y, 0});
    const Platform::Vec3 b = t.LocalToWorld({r.x + r.width, r.y + r.height, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

class PlayerTest : public World::Fixture {
  protected:
    // A room whose first seats already hold bots (named in order), opened by one client.
    Client& RoomWithBots(int size, int bots, bool waitForSeat = true) {
        Client& a = AddClient("a");
        auto options = Options(size);
        for (int s = 0; s < bots; ++s) {
            // The bots go into the room's initial properties, so their seats are taken before the
            // client asks for one. With size 4 and bots 2, seats 0 and 1 are filled and the user
            // gets seat 2.
            options.properties[Core::Player::PropId(s)] = Core::Player::BotId;
            options.properties[Core::Player::PropName(s)] = Core::Player::BotNames[s];
            options.properties[Core::Player::PropPoints(s)] = 0;
        }
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and this method
        // must return a reference.
        EXPECT_TRUE(a.room->CreateRoom("r", options));
        EXPECT_TRUE(RunUntil([&] { return a.CurrentRoom() != nullptr; }, 5));
        Open(a);
        // Passing false lets a test look at the moment between opening the screen and the arrival
        // of the client's own seat.
        if (waitForSeat) {
            EXPECT_TRUE(
                RunUntil([&] { return a.In([] { return Core::RoomTable::Me() != nullptr; }); }, 5));
        }
        return a;
    }
};

TEST_F(PlayerTest, FourSeatsArePlacedRelativeToTheLocalSeatOnceItIsKnown) {
    Client& a = RoomWithBots(4, 2, false);
    a.In([&] {
        // The bots' players exist before the local claim has come back: not placed yet.
        ASSERT_EQ(Core::RoomTable::Players().size(), 2u);
        EXPECT_FALSE(AtSeat(0)->IsPlaced());
        EXPECT_FALSE(AtSeat(1)->IsPlaced());
    });
    ASSERT_TRUE(RunUntil([&] { return a.In([] { return Core::RoomTable::Me() != nullptr; }); }, 5));
    a.In([&] {
        a.scene.AddBotButton->Press();
        return 0;
    });
    ASSERT_TRUE(RunUntil([&] { return a.In([] { return Core::RoomTable::Players().size() == 4; }); }, 5));
    a.In([&] {
        // The bots hold 0 and 1, so the user takes 2 and the bot added by the button gets the last
        // seat, 3.
        EXPECT_EQ(Core::RoomTable::Me()->Seat, 2);
        struct Case {
            int seat, relSeat;
            const char* anchor;
        };
        // The expected numbers follow (2 - seat + 4) % 4, counted from the user's seat 2: seat 3
        // gives 3, seat 0 gives 2, seat 1 gives 1. The user's own seat gives 0.
        for (Case c :
             {Case{2, 0, "Seat0"}, Case{3, 3, "Seat3"}, Case{0, 2, "Seat2"}, Case{1, 1, "Seat1"}}) {
            Core::Player* p = AtSeat(c.seat);
            ASSERT_NE(p, nullptr) << c.seat;
            EXPECT_EQ(p->RelSeat, c.relSeat) << "seat " << c.seat;
            EXPECT_EQ(Anchor(*p), c.anchor) << "seat " << c.seat;
        }
        // Bots have no country; the local user shows the one chosen in the lobby.
        EXPECT_FALSE(Shown(AtSeat(0)->CountryImage));
        EXPECT_FALSE(Shown(AtSeat(3)->CountryImage));
        EXPECT_TRUE(Shown(Core::RoomTable::Me()->CountryImage));
        // Asked only of seat 3: the bots prepared by RoomWithBots were given an id, a name and
        // points, but no avatar.
        EXPECT_TRUE(Shown(AtSeat(3)->AvatarImage)) << "a bot added here has an avatar";
        EXPECT_FALSE(Shown(Core::RoomTable::Me()->GiftButton));
        EXPECT_EQ(Core::RoomTable::Me()->NameText->GetText(), "a");
        EXPECT_EQ(AtSeat(1)->NameText->GetText(), Core::Player::BotNames[1]);
    });
}

class TwoSeatTest : public PlayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(TwoSeatTest, TheOtherSeatOfATwoSeatRoomSitsOpposite) {
    const int bots = GetParam();  // 1: the bot on seat 0, the user on 1; 0: the other way
    Client& a = RoomWithBots(2, bots);
    // With no bot prepared the user sits on 0, and the button puts the bot on 1.
    if (bots == 0) {
        a.In([&] {
            a.scene.AddBotButton->Press();
            return 0;
        });
    }
    ASSERT_TRUE(RunUntil([&] { return a.In([] { return Core::RoomTable::Players().size() == 2; }); }, 5));
    a.In([&] {
        Core::Player* other = AtSeat(bots == 1 ? 0 : 1);
        // With two seats the relative seat and the anchor number differ: relative seat 1 hangs on
        // Seat2, the place that relative seat 2 has at a table of four.
        EXPECT_EQ(other->RelSeat, 1);
        EXPECT_EQ(Anchor(*other), "Seat2");
        EXPECT_EQ(Anchor(*Core::RoomTable::Me()), "Seat0");
    });
}

INSTANTIATE_TEST_SUITE_P(EitherSeat, TwoSeatTest, testing::Values(0, 1));

TEST_F(PlayerTest, SetPointsWritesOnlyAChangedScore) {
    Client& a = RoomWithBots(2, 1);
    a.In([&] {
        Core::Player* me = Core::RoomTable::Me();
        const std::string key = Core::Player::PropPoints(me->Seat);
        // The count is read again without a step of the world, so this relies on a client hearing
        // its own write at once.
        const int before = WritesOf(a, key);
        me->SetPoints(me->Points);
        EXPECT_EQ(WritesOf(a, key), before);
        me->AddPoints(3);
        EXPECT_EQ(WritesOf(a, key), before + 1);
        // The score starts at 0, so adding 3 must show 3 and store 3.
        EXPECT_EQ(me->ScoreText->GetText(), "[3]");
        EXPECT_EQ(a.Props().at(key).AsInt(), 3);
    });
}

TEST_F(PlayerTest, LeavingBeforeTheGameFreesTheSeatOnce) {
    Client& a = AddClient("a");
    Client& b = AddClient("b");
    Client& c = AddClient("c");
    OpenRoom("r", 4, {&a, &b, &c});
    ASSERT_TRUE(RunUntil(
        [&] {
            // All three clients must know the three players before b leaves; otherwise a late
            // arrival could be mistaken for the effect of leaving.
            for (Client* x : {&a, &b, &c})
                if (x->In([] { return Core::RoomTable::Players().size(); }) != 3)
                    return false;
            return true;
        },
        10));
    // Read while b is still in the room and has a player to ask.
    const int seatOfB = b.In([] { return Core::RoomTable::Me()->Seat; });
    b.room->LeaveRoom();
    ASSERT_TRUE(RunUntil([&] { return a.In([] { return Core::RoomTable::Players().size(); }) == 2; }, 5));
    // Gives a second removal request time to arrive, so that a duplicate would be counted below.
    RunFor(1);
    for (Client* x : {&a, &c}) {
        x->In([&] {
            EXPECT_EQ(Core::RoomTable::Players().size(), 2u);
            // Four seats less two players leave two free, and the seat just given up stands at the
            // end of the list.
            EXPECT_EQ(Core::RoomTable::SeatsAvailable().back(), seatOfB) << x->name;
            EXPECT_EQ(Core::RoomTable::SeatsAvailable().size(), 2u) << x->name;
        });
        EXPECT_FALSE(x->Props().contains(Core::Player::PropId(seatOfB)));
        int removals = 0;
        for (const auto& write : x->heard) {
            auto it = write.find(Core::Player::PropId(seatOfB));
            // A removal is heard as a write that holds the key with a Nothing value, so the key's
            // presence alone is not enough.
            removals += (it != write.end() && it->second.IsNothing()) ? 1 : 0;
        }
        EXPECT_EQ(removals, 1) << x->name << ": both clients asked, one removal applied";
    }
}

TEST_F(PlayerTest, LeavingDuringTheGameKeepsTheSeatAndOnlyTheMasterMayReplaceIt) {
    Client& a = AddClient("a");
    Client& b = AddClient("b");
    Client& c = AddClient("c");
    OpenRoom("r", 4, {&a, &b, &c});
    ASSERT_TRUE(
        RunUntil([&] { return a.In([] { return Core::RoomTable::Players().size(); }) == 3; }, 10));
    // The bot fills the fourth seat, and the test then waits for the full table to start playing.
    a.In([&] {
        a.scene.AddBotButton->Press();
        return 0;
    });
    ASSERT_TRUE(RunUntil([&] { return c.In([] { return Core::RoomTable::Playing(); }); }, 10));
    RunFor(1);
    const int seatOfB = b.In([] { return Core::RoomTable::Me()->Seat; });
    b.room->LeaveRoom();
    RunFor(1);
    a.In([&] {
        Core::Player* gone = AtSeat(seatOfB);
        ASSERT_NE(gone, nullptr);
        EXPECT_TRUE(Shown(gone->OfflineImage));
        EXPECT_TRUE(Shown(gone->ReplaceWithBotButton)) << "a is the master";
    });
    c.In([&] {
        Core::Player* gone = AtSeat(seatOfB);
        EXPECT_TRUE(Shown(gone->OfflineImage));
        EXPECT_FALSE(Shown(gone->ReplaceWithBotButton));
    });

    // The master leaves too: c takes over and may replace b.
    const int seatOfA = a.In([] { return Core::RoomTable::Me()->Seat; });
    a.room->LeaveRoom();
    ASSERT_TRUE(RunUntil([&] { return c.room->IsMasterClient(); }, 5));
    // c becomes master before its screen has necessarily reacted; the pause lets the button
    // appear.
    RunFor(0.5);
    c.In([&] {
        Core::Player* gone = AtSeat(seatOfB);
        ASSERT_TRUE(Shown(gone->ReplaceWithBotButton));
        gone->ReplaceWithBotButton->Press();
        // These checks run in the same call as the press, so the replacement must show on the
        // master without waiting for the network.
        EXPECT_TRUE(gone->Bot);
        // The master plays for the bots, so on c the new bot counts as local.
        EXPECT_TRUE(gone->Local());
        EXPECT_EQ(gone->Points, 0);
        EXPECT_FALSE(Shown(gone->CountryImage));
        EXPECT_FALSE(Shown(gone->ReplaceWithBotButton));
    });
    // With a's seat replaced as well, nothing waits for a departed player any more.
    c.In([&] { AtSeat(seatOfA)->ReplaceWithBot(); });
    // Games may have ended already, so the test waits for one more than the present count.
    const int ends = c.game->endsPlayed;
    EXPECT_TRUE(RunUntil([&] { return c.game->endsPlayed > ends; }, 60))
        << "the game goes on with the new bots";
}

TEST_F(PlayerTest, TheReplaceButtonLeavesTheNameAndTheOfflinePictureInSight) {
    Client& a = AddClient("a");
    Client& b = AddClient("b");
    OpenRoom("r", 2, {&a, &b});
    ASSERT_TRUE(RunUntil(
        [&] {
            return a.In([] { return Core::RoomTable::Playing(); }) &&
                   b.In([] { return Core::RoomTable::Me() != nullptr && Core::RoomTable::Playing(); });
        },
        10));
    const int seatOfB = b.In([] { return Core::RoomTable::Me()->Seat; });
    b.room->LeaveRoom();
    RunFor(1);
    a.In([&] {
        Core::Player* gone = AtSeat(seatOfB);
        ASSERT_NE(gone, nullptr);
        ASSERT_TRUE(Shown(gone->ReplaceWithBotButton));
        const Extent button = OnCanvas(*gone->ReplaceWithBotButton);
        EXPECT_FALSE(button.Overlaps(OnCanvas(*gone->NameText)));
        EXPECT_FALSE(button.Overlaps(OnCanvas(*gone->OfflineImage)));
        EXPECT_TRUE(button.Inside(OnCanvas(*gone->StateImage))) << "inside the player's box";
        // Drawn last in the box, so that the gift button under it takes no tap meant for it.
        EXPECT_EQ(gone->ReplaceWithBotButton->Owner().GetSiblingIndex(),
                  static_cast<int>(gone->Owner().ChildCount()) - 1);
        auto* label =
            gone->ReplaceWithBotButton->Owner().GetComponentInChildren<Platform::Text>(true);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetText(), "Replace with computer");
    });
}

TEST_F(PlayerTest, ABotNeverTakesANameAnotherSeatShows) {
    Client& a = RoomWithBots(4, 0);
    const auto names = Core::Player::BotNames;
    std::string drawn;
    // The seed has no meaning here: the object only needs a value until the generator's state is
    // copied into it.
    Utils::SubtractiveRandom before(0);
    a.In([&] {
        // Copies the generator before the draw. Putting the copy back later makes GetBotProps draw
        // the same first candidate again, whatever the seed was.
        before = Utils::GRandom::Instance();
        drawn = Core::Player::GetBotProps(1).at(Core::Player::PropName(1)).AsString();
        return 0;
    });
    const auto at = std::find(names.begin(), names.end(), drawn);
    ASSERT_NE(at, names.end());
    // Wraps around, so a draw of the last name is followed by the first.
    const std::string next = names[static_cast<size_t>(at - names.begin() + 1) % names.size()];
    // Two other seats show the drawn name and the one after it.
    a.room->SetProperties({{Core::Player::PropName(2), Net::Value(drawn)},
                           {Core::Player::PropName(3), Net::Value(next)}});
    // The names must have come back as room properties before the next draw, or they would not
    // count as taken.
    RunFor(0.5);
    a.In([&] {
        Utils::GRandom::Instance() = before;
        const std::string name =
            Core::Player::GetBotProps(1).at(Core::Player::PropName(1)).AsString();
        EXPECT_NE(name, drawn);
        EXPECT_NE(name, next);
        // The search goes forward from the drawn name: that one and the next are taken, so the
        // result is two places on, again wrapping at the end.
        EXPECT_EQ(name, names[static_cast<size_t>(at - names.begin() + 2) % names.size()]);
        // The seat's own former name does not count: a bot may follow a human of that name.
        Utils::GRandom::Instance() = before;
        // Seat 2 is the one that shows the drawn name, so the same draw succeeds there at once.
        EXPECT_EQ(Core::Player::GetBotProps(2).at(Core::Player::PropName(2)).AsString(), drawn);
        return 0;
    });
}

}  // namespace
