#include <gtest/gtest.h>

#include <string>

#include "net/protocol.hpp"
#include "sim/leak_watch.hpp"

namespace {

using nlohmann::json;

// Two seats in the middle of a game: seat 0 holds 2-0 and 1-5, seat 1 holds 2-9, the deck
// 3-12 and 0-7, the board 1-4 face up.
Net::PropertySet Truth() {
    return Net::Protocol::PropertiesFromJson(json::parse(R"({
        "step": 17, "state": 2, "current": 1,
        "Hand0": ["2-0", "1-5"], "Hand1": ["2-9"], "Deck": ["3-12", "0-7"], "Board": ["1-4"]})"));
}

struct Case {
    const char* what;
    int seat;
    const char* frame;
    const char* leaked;  // "" when the frame is fine
};

TEST(LeakWatch, FindsEveryCardItsReceiverMayNotSee) {
    const Case cases[] = {
        {"own hand and counts", 0,
         R"({"type":"props","props":{"step":17,"Hand0":["2-0","1-5"],"Hand1":1,"Deck":2}})", ""},
        {"the open board", 1, R"({"type":"props","props":{"Board":["1-4"]}})", ""},
        {"another seat's hand", 0, R"({"type":"props","props":{"Hand1":["2-9"]}})", "2-9"},
        {"a single field", 1, R"({"type":"props","props":{"dropCard":"1-5"}})", "1-5"},
        {"the deck's top", 0, R"({"type":"props","props":{"Deck":["3-12","0-7"]}})", "3-12"},
        {"a spectator and a hand", -1,
         R"({"type":"joined","room":{"props":{"Hand0":["2-0","1-5"]}}})", "2-0"},
        {"deep in a list of objects", 1, R"({"type":"call","args":[{"x":["2-0"]}]})", "2-0"},
        {"as a key", 1, R"({"type":"props","props":{"0-7":true}})", "0-7"},
        {"a nickname like no card", -1, R"({"type":"memberJoined","nick":"9-22"})", ""},
    };
    const Net::PropertySet truth = Truth();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Sim::LeakWatch::FirstHidden(json::parse(c.frame),
                                              Sim::LeakWatch::HiddenCards(truth, c.seat, 2)),
                  c.leaked);
    }
}

// A planted leak: the server's frame to seat 0 carries seat 1's card. The report names the
// room, the seat, the frame and the card; later leaks count but keep the first report.
TEST(LeakWatch, ReportsThePlantedLeakWithRoomSeatAndFrame) {
    Sim::LeakWatch watch;
    const Net::PropertySet truth = Truth();
    const std::string fine = R"({"v":1,"type":"props","actor":0,"props":{"step":17,"Hand1":1}})";
    const std::string planted =
        R"({"v":1,"type":"props","actor":0,"props":{"step":17,"Hand1":["2-9"]}})";
    EXPECT_FALSE(watch.Scan("r1", 0, 4, fine, json::parse(fine), truth, 2));
    EXPECT_TRUE(watch.Scan("r1", 0, 5, planted, json::parse(planted), truth, 2));
    EXPECT_TRUE(watch.Scan("r1", -1, 9, planted, json::parse(planted), truth, 2));
    EXPECT_EQ(watch.Frames(), 3);
    EXPECT_EQ(watch.Leaks(), 2);
    EXPECT_EQ(watch.FirstLeak(), "room r1, seat 0, frame 5: card 2-9 hidden from it in " + planted);
}

}  // namespace
