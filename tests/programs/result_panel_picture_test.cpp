// The end of a game as a player sees it: Sevens, Mau Mau and Remi rooms resumed at their last
// state on virtual time, and the table drawn in a window once the result panel is up. The
// winner's title and every row's name, points and total are drawn whole inside the panel and
// read against it.

#include <gtest/gtest.h>

#include <string>

#include "games/maumau/states/state.hpp"
#include "games/remi/game.hpp"
#include "games/remi/props.hpp"
#include "games/remi/states/state.hpp"
#include "games/sevens/states/state.hpp"
#include "programs/cardroom_run.hpp"
#include "programs/screen_check.hpp"
#include "programs/window_camera.hpp"
#include "system/maumau/maumau_world.hpp"
#include "system/sevens/sevens_world.hpp"
#include "ui/result_panel.hpp"

namespace {

using CardroomTest::Drawn;
using CardroomTest::Screen;
using Strings = Net::Value::Strings;

// The panel's title names the winner; it and every shown row lie inside the panel's box,
// whole and readable. How many rows were seen.
int ExpectReadablePanel(const Screen& s, const std::string& title) {
    const Drawn* box = s.Find("ResultPanel/ResultBox");
    // Without a box there is nothing to measure against, so the failure is recorded here and 0
    // comes back, which also fails the caller's row count instead of dereferencing null.
    if (box == nullptr) {
        ADD_FAILURE() << "no result panel drawn";
        return 0;
    }
    const Drawn* shownTitle = s.FindText(title);
    EXPECT_NE(shownTitle, nullptr) << "the title " << title;
    int rows = 0;
    // The placeholder check covers pictures and texts alike, while the checks after the skip are
    // for texts that show something. An empty label may have no visible area, and CoveredFraction
    // reports that as 1, which would fail the panel for a label nobody can miss.
    for (const Drawn* d : s.Below("ResultPanel")) {
        EXPECT_FALSE(d->placeholder) << s.Describe(*d);
        if (!d->text || d->shown.empty())
            continue;
        EXPECT_TRUE(box->bounds.Contains(d->bounds, 1)) << s.Describe(*d);
        // The fraction is a count of sample points out of 144, so an uncovered text gives exactly
        // 0, and a single hidden point (about 0.007) is enough to fail.
        EXPECT_DOUBLE_EQ(s.CoveredFraction(*d), 0.0) << s.Describe(*d);
        // 4.5 is the WCAG AA minimum for normal-sized text.
        EXPECT_GE(s.Contrast(*d), 4.5) << s.Describe(*d);
        // Each row is counted by its total, so a row whose total is missing or empty lowers the
        // result and shows up in the caller's comparison.
        rows += d->Name() == "ResultTotal" ? 1 : 0;
    }
    return rows;
}

class SevensResultPicture : public SevensWorld::Fixture {
  protected:
    void SetUp() override {
        // A camera that reports a problem skips the test with its reason; a skip raised in SetUp
        // also keeps the test body from running.
        if (const std::string& why = CardroomTest::Camera::Get().Problem(); !why.empty())
            GTEST_SKIP() << why;
    }
};

TEST_F(SevensResultPicture, TheWinningTeamAndEveryTotalReadInThePanel) {
    SevensWorld::Client& a = AddClient("a");
    a.human = SevensWorld::Client::Human::Holds;
    // The first team took five of the eight Aces and Tens.
    Strings pile0, pile1;
    // Counts down only on valuable cards, because && leaves it alone for the rest. The first five
    // in deck order go to pile0; the sixth finds 0 and goes to pile1 with the other two and every
    // plain card.
    int valuables = 5;
    for (const std::string& card : Games::Sevens::Props::GetSerializedDeck()) {
        const bool valuable = card.ends_with("-8") || card.ends_with("-12");
        (valuable && valuables-- > 0 ? pile0 : pile1).push_back(card);
    }
    // Deck and board are empty, so the whole deck lies in the two piles and the result depends on
    // them alone.
    CreateAndOpen(a, Resumed(4, static_cast<int>(Games::Sevens::States::State::GameEnd), 40,
                             {{"first", 1},
                              {"current", 1},
                              {"last", 1},
                              {"Deck", Strings{}},
                              {"Board", Strings{}},
                              {"Pile0", pile0},
                              {"Pile1", pile1}}));
    UI::ResultPanel* panel = a.scene.Results;
    // The panel comes up some time after the room opens, so the picture has to wait for it. ASSERT
    // ends the test here if it never shows, before a screenshot without a panel is judged.
    ASSERT_TRUE(RunUntil([&] { return a.In([&] { return panel->Showing(); }); }, 10));
    a.In([&] {
        const Screen s = CardroomTest::Camera::Get().Take("sevens-result");
        // The expected title is read from the panel itself, so this checks that the text it holds
        // is really on screen, with one total for each of the four seats.
        EXPECT_EQ(ExpectReadablePanel(s, panel->Title->GetText()), 4);
        EXPECT_NE(s.FindText(panel->TeamLine->GetText()), nullptr) << "both teams' counts";
    });
}

class MaumauResultPicture : public MaumauWorld::Fixture {
  protected:
    void SetUp() override {
        if (const std::string& why = CardroomTest::Camera::Get().Problem(); !why.empty())
            GTEST_SKIP() << why;
    }
};

TEST_F(MaumauResultPicture, TheWinnerAndEveryTotalReadInThePanel) {
    ClientT& a = AddClient("a");
    a.human = ClientT::Human::Holds;
    // Seat 2 is the one with an empty hand, which makes it the winner the title has to name.
    CreateAndOpen(a, Resumed(4, static_cast<int>(Games::Maumau::States::State::End), 5,
                             {{"current", 2},
                              {"clockwise", false},
                              {"Deck", Strings{"3-0"}},
                              {"Board", Strings{"2-0", "2-1"}},
                              {"Hand0", Strings{"1-0"}},
                              {"Hand1", Strings{"1-1"}},
                              {"Hand2", Strings{}},
                              {"Hand3", Strings{"1-3", "1-4"}}}));
    UI::ResultPanel* panel = a.scene.Results;
    ASSERT_TRUE(RunUntil([&] { return a.In([&] { return panel->Showing(); }); }, 10));
    a.In([&] {
        const Screen s = CardroomTest::Camera::Get().Take("maumau-result");
        EXPECT_EQ(ExpectReadablePanel(s, panel->Title->GetText()), 4);
        // Only the name is looked for, so the wording around it can change without breaking the
        // test.
        EXPECT_NE(panel->Title->GetText().find("p2"), std::string::npos)
            << "seat 2 went out: " << panel->Title->GetText();
    });
}

class RemiResultPicture : public CardGameWorld::Fixture<Games::Remi::Game> {
  protected:
    void SetUp() override {
        if (const std::string& why = CardroomTest::Camera::Get().Problem(); !why.empty())
            GTEST_SKIP() << why;
    }
    // The generic card game fixture learns from these three overrides which game to put in the
    // scene, which properties a room starts with and which game name it carries.
    Games::Remi::Game* AddGame(App::RoomScene& scene) override {
        return scene.AddGame<Games::Remi::Game>(Core::GameName::Rem, "RemTable");
    }
    Net::PropertySet InitialProps() override { return Games::Remi::Props::Get(); }
    Core::GameName Name() override { return Core::GameName::Rem; }
};

TEST_F(RemiResultPicture, TheWinnerAndBothTotalsReadInThePanel) {
    ClientT& a = AddClient("a");
    a.human = ClientT::Human::Holds;
    // Neither hand is empty here, so the winner cannot be told by who ran out of cards as in Mau
    // Mau. Seat 1, the current one, is expected to win although it holds more cards than seat 0.
    CreateAndOpen(a, Resumed(2, static_cast<int>(Games::Remi::States::State::End), 5,
                             {{"current", 1},
                              {"Deck", Strings{"3-0"}},
                              {"Board", Strings{"2-0", "2-1"}},
                              {"Hand0", Strings{"1-0"}},
                              {"Hand1", Strings{"1-1", "1-2"}}}));
    UI::ResultPanel* panel = a.scene.Results;
    ASSERT_TRUE(RunUntil([&] { return a.In([&] { return panel->Showing(); }); }, 10));
    a.In([&] {
        const Screen s = CardroomTest::Camera::Get().Take("remi-result");
        // Two seats, so two totals.
        EXPECT_EQ(ExpectReadablePanel(s, panel->Title->GetText()), 2);
        EXPECT_NE(panel->Title->GetText().find("p1"), std::string::npos) << panel->Title->GetText();
    });
}

}  // namespace
