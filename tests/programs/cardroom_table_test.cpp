// The table as a player sees it, in the window under a private Xvfb: a script takes screenshots
// while an offline game against bots runs, and each picture is read with what its frame drew.
// The window runs on the real clock, so the checks look for the frames that show what they are
// about (the local player's turn, a card in flight) rather than trusting one moment.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "localization/action_label.hpp"
#include "programs/cardroom_run.hpp"
#include "programs/screen_check.hpp"

namespace {

using CardroomTest::Box;
using CardroomTest::Drawn;
using CardroomTest::Screen;
using Localization::Action;
using Localization::ActionLabel;
using Language = Localization::Translate::Language;

class CardroomTable : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string missing = CardroomTest::WindowMissing(); !missing.empty())
            GTEST_SKIP() << missing;
    }
};

struct Shot {
    double at = 0;
    Screen screen;
};

// Screenshots of an offline table (`scene` as --scene takes it) at the given times; the
// language, when given, is the stored choice the program starts with.
std::vector<Shot> Watch(const std::string& name, const std::string& scene,
                        const std::vector<double>& times, const std::string& language = "") {
    const auto dir = CardroomTest::FreshDirectory(name);
    CardroomTest::Options options;
    options.configHome = dir / "config";
    options.timeoutSeconds = static_cast<int>(times.back()) + 40;
    if (!language.empty()) {
        std::filesystem::create_directories(options.configHome / "cardroom");
        CardroomTest::WriteFile(options.configHome / "cardroom" / "settings.json",
                                "{\"selectedLanguage\": \"" + language + "\"}\n");
    }
    std::string script;
    for (std::size_t i = 0; i < times.size(); ++i)
        script += "at " + std::to_string(times[i]) + " screenshot " +
                  (dir / ("shot" + std::to_string(i) + ".png")).string() + "\n";
    CardroomTest::WriteFile(dir / "script", script + "wait 0.1\nquit\n");
    const auto run = CardroomTest::Cardroom("--scene offline:" + scene + " --seed 3 --script " +
                                                (dir / "script").string() + " --server 127.0.0.1:9",
                                            options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<Shot> shots;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const auto png = dir / ("shot" + std::to_string(i) + ".png");
        if (std::filesystem::exists(png))
            shots.push_back({times[i], Screen(png)});
        else
            ADD_FAILURE() << "no screenshot at " << times[i] << " s\n" << run.output;
    }
    return shots;
}

std::vector<double> Every(double step, double from, double to) {
    std::vector<double> times;
    for (double t = from; t <= to + 1e-9; t += step)
        times.push_back(t);
    return times;
}

// A card's picture: an image drawn for an object named like a card ("3-12").
bool IsCard(const Drawn& d) {
    if (d.text)
        return false;
    const std::string name = d.Name();
    const auto dash = name.find('-');
    return dash != std::string::npos && dash > 0 && dash + 1 < name.size() &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return c == '-' || std::isdigit(static_cast<unsigned char>(c));
           });
}

// A card on its way between piles lies directly under the root canvas.
bool InFlight(const Drawn& d) {
    return IsCard(d) && std::count(d.object.begin(), d.object.end(), '/') == 1;
}

bool AnyInFlight(const Screen& screen) {
    return std::any_of(screen.Draws().begin(), screen.Draws().end(),
                       [](const Drawn& d) { return InFlight(d); });
}

const Drawn* Text(const Screen& screen, const std::string& name) {
    for (const Drawn* d : screen.Named(name))
        if (d->text && !d->shown.empty())
            return d;
    return nullptr;
}

// No card is drawn larger than twice its pile's: the largest cards lie in the local hand
// (70 x 98 scaled by 1.9); a flying card's box may be turned, not blown up.
void ExpectNoCardBlownUp(const std::vector<Shot>& shots, int minFramesInFlight) {
    constexpr int kLimit = 2 * 187;
    int inFlight = 0;
    for (const Shot& shot : shots) {
        inFlight += AnyInFlight(shot.screen) ? 1 : 0;
        for (const Drawn& d : shot.screen.Draws())
            if (IsCard(d)) {
                EXPECT_LE(std::max(d.bounds.w, d.bounds.h), kLimit)
                    << "at " << shot.at << " s: " << shot.screen.Describe(d);
            }
    }
    EXPECT_GE(inFlight, minFramesInFlight) << "too few frames caught a card in flight";
}

TEST_F(CardroomTable, CardsFlyingToATeamPileOrADealKeepTheirSize) {
    // Sevens for two: the deal, then the first trick going to a team pile and the refill.
    std::vector<double> times = Every(0.1, 0.2, 2.0);
    const std::vector<double> trick = Every(0.1, 16.4, 19.6);
    times.insert(times.end(), trick.begin(), trick.end());
    ExpectNoCardBlownUp(Watch("sevens", "sdm:2", times), 8);
}

TEST_F(CardroomTable, TheTimerTheDeckCountAndTheButtonReadOnTheTable) {
    // Crazy Eights for four, in Slovene: the local player's turns come within the first half
    // minute, with the timer running and the alternative button offered.
    const auto shots = Watch("crazy", "cre:4", Every(0.5, 3, 30), "Slovene");
    ExpectNoCardBlownUp(shots, 2);

    int timers = 0, buttons = 0, counts = 0;
    const std::vector<std::string> labels{ActionLabel::Text(Action::Draw, Language::Slovene),
                                          ActionLabel::Text(Action::Pass, Language::Slovene)};
    for (const Shot& shot : shots) {
        const Screen& s = shot.screen;
        if (const Drawn* digits = Text(s, "TimerText")) {
            ++timers;
            // On their own dark disc, whatever the ring's picture and how far it emptied.
            const Drawn* disc = s.Find("TimerBack");
            ASSERT_NE(disc, nullptr) << "at " << shot.at << " s";
            EXPECT_TRUE(disc->bounds.Contains(digits->bounds)) << s.Describe(*digits);
            EXPECT_DOUBLE_EQ(s.VisibleFraction(*digits), 1.0) << s.Describe(*digits);
            EXPECT_GE(s.Contrast(*digits), 4.5)
                << "at " << shot.at << " s: " << s.Describe(*digits);
            EXPECT_GE(digits->bounds.h, 20) << s.Describe(*digits);
            // The player on turn: the box's colour frames it, the name still reads.
            for (const Drawn* d : s.Below("Seat0"))
                if (d->text && d->Name() == "NameText") {
                    EXPECT_GE(s.Contrast(*d), 4.5) << s.Describe(*d);
                }
        }
        if (const Drawn* label = Text(s, "AltActionButton/Label")) {
            ++buttons;
            const Drawn* button = s.Find("AltActionButton");
            ASSERT_NE(button, nullptr);
            EXPECT_NE(std::find(labels.begin(), labels.end(), label->shown), labels.end())
                << s.Describe(*label);
            EXPECT_TRUE(button->bounds.Contains(label->bounds)) << s.Describe(*label);
            EXPECT_GE(s.Contrast(*label), 4.5) << s.Describe(*label);
        }
        // The count above the deck, where no card in its place covers it.
        if (AnyInFlight(s))
            continue;
        const Drawn* count = Text(s, "DeckCount/Count");
        ASSERT_NE(count, nullptr) << "at " << shot.at << " s: no deck count";
        ++counts;
        EXPECT_GT(std::stoi(count->shown), 0);
        EXPECT_DOUBLE_EQ(s.VisibleFraction(*count), 1.0) << s.Describe(*count);
        EXPECT_LT(s.CoveredFraction(*count), 0.01) << s.Describe(*count);
        EXPECT_GE(s.Contrast(*count), 4.5) << s.Describe(*count);
    }
    EXPECT_GE(timers, 2) << "no frame of the local player's turn";
    EXPECT_GE(buttons, 2);
    EXPECT_GE(counts, 10);
}

TEST_F(CardroomTable, EveryTablanetBoardCardShowsAndCanBeTapped) {
    const auto shots = Watch("tablanet", "tbl:4", Every(1, 3, 45));
    ExpectNoCardBlownUp(shots, 2);
    std::size_t most = 0;
    for (const Shot& shot : shots) {
        const Screen& s = shot.screen;
        if (AnyInFlight(s))
            continue;
        std::vector<const Drawn*> board;
        for (const Drawn* d : s.Below("Board"))
            if (IsCard(*d))
                board.push_back(d);
        most = std::max(most, board.size());
        for (const Drawn* card : board) {
            EXPECT_DOUBLE_EQ(s.VisibleFraction(*card), 1.0) << "at " << shot.at << " s\n"
                                                            << s.Describe(*card);
            EXPECT_LT(s.CoveredFraction(*card), 0.01)
                << "at " << shot.at << " s, " << board.size() << " cards\n"
                << s.Describe(*card);
            EXPECT_GE(card->bounds.w, 40) << s.Describe(*card);
        }
    }
    EXPECT_GE(most, 4u) << "never saw a board of four cards";
}

TEST_F(CardroomTable, TheBotButtonSpeaksThePlayersLanguage) {
    // Alone in a room of the room server this window hosts: the master may fill seats with bots.
    const auto dir = CardroomTest::FreshDirectory("addbot");
    CardroomTest::Options options;
    options.configHome = dir / "config";
    std::filesystem::create_directories(options.configHome / "cardroom");
    CardroomTest::WriteFile(options.configHome / "cardroom" / "settings.json",
                            "{\"selectedLanguage\": \"Slovene\"}\n");
    const auto shot = dir / "room.png";
    CardroomTest::WriteFile(dir / "script",
                            "at 0.5 click @JoinRandomRoomButton\n"
                            "at 3 screenshot " +
                                shot.string() + "\nwait 0.1\nquit\n");
    const auto run =
        CardroomTest::Cardroom("--host-port 0 --script " + (dir / "script").string(), options);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Screen s(shot);
    const Drawn* label = Text(s, "AddBotLabel");
    ASSERT_NE(label, nullptr) << run.output;
    EXPECT_EQ(label->shown, "Dodaj računalniškega igralca");
    const Drawn* button = s.Find("AddBotButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->bounds.Contains(label->bounds)) << s.Describe(*label);
    EXPECT_DOUBLE_EQ(s.VisibleFraction(*label), 1.0) << s.Describe(*label);
    EXPECT_GE(s.Contrast(*label), 4.5) << s.Describe(*label);
    // Over it, what the room waits for and who is there, on the waiting panel.
    const Drawn* status = Text(s, "WaitingStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->shown, "Čakamo na igralce: 1 od 4");
    const Drawn* panel = s.Find("WaitingPanel");
    ASSERT_NE(panel, nullptr);
    for (const char* name : {"WaitingStatus", "WaitingRoomLine", "WaitingNames"}) {
        const Drawn* line = Text(s, name);
        ASSERT_NE(line, nullptr) << name;
        EXPECT_TRUE(panel->bounds.Contains(line->bounds)) << s.Describe(*line);
        EXPECT_LT(s.CoveredFraction(*line), 0.01) << s.Describe(*line);
        EXPECT_GE(s.Contrast(*line), 4.5) << s.Describe(*line);
    }
    EXPECT_NE(Text(s, "WaitingRoomLine")->shown.find("Sedmice"), std::string::npos)
        << Text(s, "WaitingRoomLine")->shown;
}

}  // namespace
