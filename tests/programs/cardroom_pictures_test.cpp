// Every picture the window names is drawn from a real file: the lobby and its dialogs, the five
// tables for two and four players, the suit dialog, the turn timer's ring, the chat toggle with
// and without its unread mark and a departed player's avatar. Read from the screenshots and
// what each draw call showed.

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <string>
#include <vector>

#include "programs/cardroom_run.hpp"
#include "programs/screen_check.hpp"

namespace {

using CardroomTest::Box;
using CardroomTest::Cardroom;
using CardroomTest::Drawn;
using CardroomTest::FreshDirectory;
using CardroomTest::Rgba;
using CardroomTest::Screen;
using CardroomTest::WriteFile;

const std::string kNoServer = " --server 127.0.0.1:9";

bool Near(Rgba a, Rgba b, int within) {
    return std::abs(a.r - b.r) <= within && std::abs(a.g - b.g) <= within &&
           std::abs(a.b - b.b) <= within;
}

// Every placeholder draw of a screen, one line each.
std::string PlaceholdersOf(const Screen& screen) {
    std::string lines;
    for (const Drawn* draw : screen.Placeholders())
        lines += screen.Describe(*draw) + "\n";
    return lines;
}

// A picture drawn from its file, whole on the screen.
void ExpectPicture(const Screen& screen, const Drawn* draw, const std::string& sprite) {
    ASSERT_NE(draw, nullptr) << sprite << " is not drawn";
    EXPECT_EQ(draw->sprite, sprite) << screen.Describe(*draw);
    EXPECT_FALSE(draw->placeholder) << screen.Describe(*draw);
    EXPECT_DOUBLE_EQ(screen.VisibleFraction(*draw), 1.0) << screen.Describe(*draw);
}

class CardroomPictures : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(CardroomTest::ProgramPath()))
            GTEST_SKIP() << "cardroom is not built at " << CardroomTest::ProgramPath();
        if (CardroomTest::Display().empty())
            GTEST_SKIP() << "no virtual display (is the xvfb package installed?)";
    }

    // Runs a script of `steps` (each followed by a screenshot named by its first word) and
    // returns the screenshots in order.
    struct Step {
        std::string name;
        std::string commands;  // script lines that lead to the picture
    };
    static std::vector<std::filesystem::path> Walk(const std::string& name, const std::string& args,
                                                   const std::vector<Step>& steps) {
        const auto dir = FreshDirectory(name);
        std::string script;
        std::vector<std::filesystem::path> shots;
        for (const Step& step : steps) {
            shots.push_back(dir / (step.name + ".png"));
            script += step.commands + "\nscreenshot " + shots.back().string() + "\n";
        }
        WriteFile(dir / "script", script + "wait 0.2\nquit\n");
        const auto run = Cardroom(args + " --script " + (dir / "script").string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return shots;
    }
};

TEST_F(CardroomPictures, LobbyAndItsDialogsShowNoPlaceholder) {
    // Each dialog opened from the lobby as a player would, then closed with Escape.
    const std::vector<Step> steps{
        {"Lobby", "at 0.8"},
        {"HelpDialog", "click @HelpButton\nwait 0.4"},
        {"SettingsDialog", "key Escape\nwait 0.3\nclick @SettingsButton\nwait 0.4"},
        {"LanguagesDialog", "click @LanguageButton\nwait 0.4"},
        {"AvatarDialog",
         "key Escape\nwait 0.3\nkey Escape\nwait 0.3\nclick @AvatarImage\nwait 0.4"},
        {"CountryDialog", "key Escape\nwait 0.3\nclick @CountryImage\nwait 0.4"},
        {"CreateRoomDialog", "key Escape\nwait 0.3\nclick @CreateRoomButton\nwait 0.4"},
        {"JoinRoomDialog", "key Escape\nwait 0.3\nclick @JoinRoomButton\nwait 0.4"},
        {"RoomsDialog", "key Escape\nwait 0.3\nclick @RoomsButton\nwait 0.4"},
        {"ConfirmDialog", "key Escape\nwait 0.3\nclick @ExitButton\nwait 0.4"},
    };
    const auto shots = Walk("lobby-walk", kNoServer.substr(1), steps);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Screen screen(shots[i]);
        if (i > 0) {
            EXPECT_FALSE(screen.Below(steps[i].name).empty()) << steps[i].name << " did not open";
        }
        EXPECT_TRUE(screen.Placeholders().empty()) << steps[i].name << ":\n"
                                                   << PlaceholdersOf(screen);
    }
    // The player's own avatar and flag in the lobby are real pictures.
    const Screen lobby(shots[0]);
    for (const char* image : {"AvatarImage", "CountryImage"}) {
        const Drawn* draw = lobby.Find(image);
        ASSERT_NE(draw, nullptr) << image;
        EXPECT_FALSE(draw->sprite.empty()) << lobby.Describe(*draw);
        EXPECT_FALSE(draw->placeholder) << lobby.Describe(*draw);
    }
}

struct Table {
    const char* game;
    int players;
    const char* object;
};

class CardroomTablePictures : public CardroomPictures,
                              public ::testing::WithParamInterface<Table> {};

TEST_P(CardroomTablePictures, TableShowsNoPlaceholder) {
    // The deal, then the first turns: hands, piles, players, timer and buttons.
    const Table table = GetParam();
    const std::string scene = std::string("--scene offline:") + table.game + ":" +
                              std::to_string(table.players) + " --seed 4" + kNoServer;
    const auto shots = Walk(std::string("table-") + table.game, scene,
                            {{"deal", "at 3"}, {"play", "at 7"}, {"later", "at 11"}});
    for (const auto& shot : shots) {
        const Screen screen(shot);
        EXPECT_FALSE(screen.Below(table.object).empty()) << shot << ": the table is not drawn";
        EXPECT_TRUE(screen.Placeholders().empty()) << shot << ":\n" << PlaceholdersOf(screen);
    }
}

INSTANTIATE_TEST_SUITE_P(FiveGames, CardroomTablePictures,
                         ::testing::Values(Table{"sdm", 2, "SdmTable"}, Table{"sdm", 4, "SdmTable"},
                                           Table{"tbl", 2, "TblTable"}, Table{"tbl", 4, "TblTable"},
                                           Table{"mau", 2, "MauTable"}, Table{"mau", 4, "MauTable"},
                                           Table{"cre", 2, "CreTable"}, Table{"cre", 4, "CreTable"},
                                           Table{"rem", 2, "RemTable"},
                                           Table{"rem", 4, "RemTable"}),
                         [](const auto& info) {
                             return std::string(info.param.game) +
                                    std::to_string(info.param.players);
                         });

// Seed 3 deals the local player of a two-player Crazy Eights table the eight of clubs ("0-6"),
// playable at once: laying it opens the suit dialog; the timer runs during the turn before.
const std::string kEightScene = "--scene offline:cre:2 --seed 3" + kNoServer;
// The local player's turn has begun once its timer shows.
const std::string kUntilTurn = "until @Timer 30";

TEST_F(CardroomPictures, TurnTimerIsARingThatEmpties) {
    // Just into the turn the ring is nearly whole, so its draw spans the timer's square; two
    // seconds later the same square holds less of it. The turn is waited for, not timed: a
    // loaded machine starts it later.
    const auto shots =
        Walk("timer", kEightScene, {{"turn", kUntilTurn + "\nwait 0.6"}, {"later", "wait 2"}});
    Box square;
    std::vector<double> swept;
    for (const auto& shot : shots) {
        const Screen screen(shot);
        const Drawn* ring = screen.Find("Timer");
        ASSERT_NE(ring, nullptr) << shot << ": no turn timer";
        ExpectPicture(screen, ring, "timer_ring");
        if (swept.empty()) {
            square = ring->bounds;
            ASSERT_NEAR(square.w, square.h, 2) << "not nearly whole: " << screen.Describe(*ring);
        }
        const double cx = square.x + square.w / 2.0, cy = square.y + square.h / 2.0;
        const double radius = square.w / 2.0;
        // Nothing of the ring's colour inside it: not the filled square of a picture-less fill.
        int hole = 0, holeRing = 0;
        for (int y = square.y; y < square.Bottom(); ++y)
            for (int x = square.x; x < square.Right(); ++x) {
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > 0.6 * radius)
                    continue;
                ++hole;
                holeRing += Near(screen.Pixel(x, y), ring->color, 40);
            }
        // Mid-way across the ring's band.
        int rim = 0, rimRing = 0;
        for (int angle = 0; angle < 360; angle += 5) {
            const double a = angle * M_PI / 180;
            ++rim;
            rimRing += Near(screen.Pixel(static_cast<int>(cx + 0.86 * radius * std::cos(a)),
                                         static_cast<int>(cy + 0.86 * radius * std::sin(a))),
                            ring->color, 40);
        }
        EXPECT_GT(hole, 100) << screen.Describe(*ring);
        EXPECT_EQ(holeRing, 0) << "the ring is filled in: " << screen.Describe(*ring);
        EXPECT_GE(rimRing, 4) << "no ring drawn: " << screen.Describe(*ring);
        swept.push_back(static_cast<double>(rimRing) / rim);
    }
    ASSERT_EQ(swept.size(), 2u);
    EXPECT_GT(swept[0], 0.7);
    EXPECT_LT(swept[1], swept[0]);
}

TEST_F(CardroomPictures, SuitDialogShowsTheFourSuitsAndTheNamedOne) {
    // The eight's centre lies under the next card of the hand: a first run finds its left edge,
    // which stays uncovered, and the second clicks there.
    const auto look = Walk("hand", kEightScene, {{"hand", kUntilTurn + "\nwait 1"}});
    const Screen hand(look[0]);
    const Drawn* eight = hand.Find("0-6");
    ASSERT_NE(eight, nullptr) << "seed 3 no longer deals the eight of clubs to the local hand";
    const std::string click = "click " + std::to_string(eight->bounds.x + 6) + " " +
                              std::to_string(eight->bounds.y + eight->bounds.h / 2);
    // The named suit shows once the eight has reached the board, until the next card covers
    // it: a few looks at it.
    const auto shots = Walk("suits", kEightScene,
                            {{"dialog", kUntilTurn + "\nwait 1\n" + click + "\nwait 0.5"},
                             {"named", "click @HeartButton\nwait 0.3"},
                             {"named2", "wait 0.3"},
                             {"named3", "wait 0.3"},
                             {"named4", "wait 0.3"}});
    const Screen dialog(shots[0]);
    EXPECT_TRUE(dialog.Placeholders().empty()) << PlaceholdersOf(dialog);
    const Drawn* panel = dialog.Find("SuitPanel");
    ASSERT_NE(panel, nullptr) << "the suit dialog did not open";
    for (const char* suit : {"Spade", "Heart", "Club", "Diamond"}) {
        const Drawn* button = dialog.Find(std::string(suit) + "Button");
        ExpectPicture(dialog, button, std::string("suit-") + suit);
        if (button == nullptr)
            continue;
        EXPECT_TRUE(panel->bounds.Contains(button->bounds)) << dialog.Describe(*button);
        // The symbol itself stands out from the panel behind it.
        const Rgba back = dialog.Dominant(panel->bounds);
        const Rgba symbol = dialog.Dominant(button->bounds, &back);
        EXPECT_GT(CardroomTest::ContrastRatio(symbol, back), 3.0) << dialog.Describe(*button);
    }
    // Once a suit is named, the table shows that suit's picture.
    bool shown = false;
    for (std::size_t i = 1; i < shots.size(); ++i) {
        const Screen named(shots[i]);
        EXPECT_TRUE(named.Placeholders().empty()) << PlaceholdersOf(named);
        for (const Drawn* draw : named.Below("CreTable"))
            shown = shown || (draw->sprite == "suit-Heart" && !draw->placeholder);
    }
    EXPECT_TRUE(shown) << "the named suit is not on the table";
}

TEST_F(CardroomPictures, ChatToggleShowsTheUnreadMarkAndALeaverShowsOffline) {
    // Two windows in one online room; the second writes, then leaves while the game runs.
    const unsigned short port = CardroomTest::FreePort();
    ASSERT_NE(port, 0) << "no free loopback port";
    const auto dir = FreshDirectory("chat");
    const auto before = dir / "before.png", unread = dir / "unread.png", left = dir / "left.png";
    const std::string room = "at 0.5 click @FourPlayersToggle\nwait 0.2\nclick @FastSpeedToggle\n";
    // The guest's clock starts a few seconds after the host's: the host looks before the
    // message can have come, and well after it and after the guest left.
    WriteFile(dir / "host", room + "at 1.0 click @JoinRandomRoomButton\nat 4 screenshot " +
                                before.string() + "\nat 14 screenshot " + unread.string() +
                                "\nat 24 screenshot " + left.string() + "\nwait 0.3\nquit\n");
    WriteFile(dir / "guest", room +
                                 "at 1.5 click @JoinRandomRoomButton\n"
                                 "at 6 click @ChatToggle\nwait 0.3\nclick @MessageInputField\n"
                                 "text hello\nclick @SendButton\nwait 0.3\nclick @ChatToggle\n"
                                 "at 16 quit\n");
    CardroomTest::Display();
    auto host = std::async(std::launch::async, [&] {
        return Cardroom("--seed 1 --host-port " + std::to_string(port) + " --script " +
                        (dir / "host").string());
    });
    ASSERT_TRUE(CardroomTest::WaitFor([&] { return CardroomTest::PortAccepts(port); }, 20))
        << "the first window hosts nothing";
    const auto guest = Cardroom("--seed 2 --server 127.0.0.1:" + std::to_string(port) +
                                " --script " + (dir / "guest").string());
    const auto hosting = host.get();
    ASSERT_EQ(hosting.exitCode, 0) << hosting.output;
    ASSERT_EQ(guest.exitCode, 0) << guest.output;
    ASSERT_TRUE(hosting.Says("CHAT: ")) << "no message arrived\n" << hosting.output;

    const Screen quiet(before);
    ExpectPicture(quiet, quiet.Find("ChatToggle"), "chat");
    EXPECT_TRUE(quiet.Placeholders().empty()) << PlaceholdersOf(quiet);

    // The unread mark: a red dot in the toggle's upper right quarter.
    const Screen marked(unread);
    const Drawn* toggle = marked.Find("ChatToggle");
    ExpectPicture(marked, toggle, "chat_unread");
    if (toggle != nullptr) {
        const Box corner{toggle->bounds.x + toggle->bounds.w / 2, toggle->bounds.y,
                         toggle->bounds.w / 2, toggle->bounds.h / 2};
        int red = 0;
        for (int y = corner.y; y < corner.Bottom(); ++y)
            for (int x = corner.x; x < corner.Right(); ++x) {
                const Rgba p = marked.Pixel(x, y);
                red += p.r > 180 && p.g < 90 && p.b < 90;
            }
        EXPECT_GT(red, corner.Area() / 6) << "no clear unread mark: " << marked.Describe(*toggle);
    }
    EXPECT_TRUE(marked.Placeholders().empty()) << PlaceholdersOf(marked);

    // The departed player's seat: the offline picture, not a white square.
    const Screen gone(left);
    const Drawn* offline = gone.Find("OfflineImage");
    ExpectPicture(gone, offline, "offline");
    if (offline != nullptr) {
        const Rgba white{255, 255, 255};
        EXPECT_FALSE(Near(gone.Dominant(offline->bounds), white, 30)) << gone.Describe(*offline);
    }
    EXPECT_TRUE(gone.Placeholders().empty()) << PlaceholdersOf(gone);
}

}  // namespace
