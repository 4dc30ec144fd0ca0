// The lobby as a player first sees it, in the smallest window and in every language: the games
// as tiles showing their cards and names, the icons drawn from real pictures, every label whole,
// inside what it lies on, apart from the others and readable; and a button that cannot be used
// looks it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "programs/cardroom_run.hpp"
#include "programs/screen_check.hpp"

namespace {

using CardroomTest::Box;
using CardroomTest::Drawn;
using CardroomTest::Rgba;
using CardroomTest::Screen;

// The image drawn for the nearest object above `draw` that draws one.
const Drawn* BackingOf(const Screen& s, const Drawn& draw) {
    const Drawn* best = nullptr;
    for (const Drawn& d : s.Draws()) {
        if (d.text || d.object.size() >= draw.object.size() ||
            draw.object.compare(0, d.object.size(), d.object) != 0 ||
            draw.object[d.object.size()] != '/')
            continue;
        if (best == nullptr || d.object.size() > best->object.size())
            best = &d;
    }
    return best;
}

// The lobby's picture, taken in `language` at `size`; `script` leads there.
Screen LobbyPicture(const std::string& language, const std::string& size,
                    const std::string& script = "at 1.2") {
    const auto dir = CardroomTest::FreshDirectory("start-" + language + size);
    CardroomTest::Options options;
    options.configHome = CardroomTest::ConfigWith("\"selectedLanguage\": \"" + language + "\"");
    CardroomTest::WriteFile(dir / "script",
                            script + "\nscreenshot " + (dir / "lobby.png").string() + "\nquit\n");
    const auto run = CardroomTest::Cardroom(
        "--size " + size + " --seed 4 --server 127.0.0.1:9 --script " + (dir / "script").string(),
        options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return Screen(dir / "lobby.png");
}

class LobbyStartScreen : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (const std::string why = CardroomTest::WindowMissing(); !why.empty())
            GTEST_SKIP() << why;
    }
};

TEST_P(LobbyStartScreen, EveryLabelFitsAt800x600AndTheGamesShowTheirCards) {
    const Screen s = LobbyPicture(GetParam(), "800x600");
    ASSERT_EQ(s.Width(), 800);

    std::vector<const Drawn*> texts;
    for (const Drawn* d : s.Below("Lobby")) {
        EXPECT_FALSE(d->placeholder) << s.Describe(*d);
        EXPECT_DOUBLE_EQ(s.VisibleFraction(*d), 1.0) << s.Describe(*d);
        if (!d->text || d->shown.empty())
            continue;
        texts.push_back(d);
        const Drawn* backing = BackingOf(s, *d);
        ASSERT_NE(backing, nullptr) << s.Describe(*d);
        EXPECT_TRUE(backing->bounds.Contains(d->bounds, 2))
            << s.Describe(*d) << "\n  on " << s.Describe(*backing);
        EXPECT_GE(s.Contrast(*d), 3.0) << s.Describe(*d);
    }
    EXPECT_GE(texts.size(), 15u);
    for (std::size_t a = 0; a < texts.size(); ++a)
        for (std::size_t b = a + 1; b < texts.size(); ++b)
            EXPECT_LE(texts[a]->bounds.Intersect(texts[b]->bounds).Area(), 0)
                << s.Describe(*texts[a]) << "\n  and " << s.Describe(*texts[b]);

    // Each game a tile with three different cards inside it and its name under them; the
    // chosen one framed.
    int framed = 0;
    for (const char* code : {"Sdm", "Tbl", "Mau", "Cre", "Rem"}) {
        SCOPED_TRACE(code);
        const std::string tile = std::string(code) + "Toggle";
        const Drawn* face = s.Find(tile + "/Face");
        ASSERT_NE(face, nullptr);
        std::vector<std::string> cards;
        const Drawn* name = nullptr;
        for (const Drawn* d : s.Below(tile)) {
            if (d->Name().rfind("Card", 0) == 0) {
                cards.push_back(d->sprite);
                EXPECT_TRUE(face->bounds.Contains(d->bounds, 2)) << s.Describe(*d);
            }
            if (d->text)
                name = d;
            framed += d->Name() == "Checkmark" ? 1 : 0;
        }
        ASSERT_EQ(cards.size(), 3u);
        EXPECT_NE(cards[0], cards[1]);
        EXPECT_NE(cards[1], cards[2]);
        ASSERT_NE(name, nullptr) << "the game's name";
        EXPECT_GT(name->bounds.y, face->bounds.y + face->bounds.h / 2) << "under the cards";
    }
    EXPECT_EQ(framed, 1) << "one game chosen";

    // The icons are pictures of their own, each on its button over its name.
    for (const auto& [icon, picture] :
         std::vector<std::pair<std::string, std::string>>{{"HelpButtonIcon", "help"},
                                                          {"SoundImage", "volume_up"},
                                                          {"SettingsButtonIcon", "settings"},
                                                          {"ExitButtonIcon", "exit"}}) {
        const Drawn* d = s.Find(icon);
        ASSERT_NE(d, nullptr) << icon;
        EXPECT_EQ(d->sprite, picture) << s.Describe(*d);
        const Drawn* button = BackingOf(s, *d);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->bounds.Contains(d->bounds, 1)) << s.Describe(*d);
        EXPECT_GT(button->bounds.w * button->bounds.h, 4 * d->bounds.w * d->bounds.h / 3)
            << "room for the name under the picture";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyStartScreen,
                         ::testing::Values("English", "Slovene", "SerboCroatian", "Romanian"));

int Distance(Rgba a, Rgba b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The create dialog's Create button cannot be used before the room has a name: it is greyed
// and its label faded beside the Close button.
TEST(LobbyButtons, ADisabledButtonIsGreyAndItsLabelFaded) {
    if (const std::string why = CardroomTest::WindowMissing(); !why.empty())
        GTEST_SKIP() << why;
    const Screen s =
        LobbyPicture("English", "1280x720", "at 1.0\nclick @CreateRoomButton\nwait 0.4");
    const Drawn* disabled = s.Find("CreateRoomButton2");
    const Drawn* enabled = s.Find("CreateRoomDialog/CloseButton");
    ASSERT_NE(disabled, nullptr);
    ASSERT_NE(enabled, nullptr);
    auto inner = [](Box b) { return Box{b.x + 8, b.y + 8, b.w - 16, b.h - 16}; };
    const Rgba grey = s.Dominant(inner(disabled->bounds));
    const Rgba blue = s.Dominant(inner(enabled->bounds));
    EXPECT_GT(Distance(grey, blue), 90) << "grey " << grey.r << "," << grey.g << "," << grey.b
                                        << " blue " << blue.r << "," << blue.g << "," << blue.b;
    EXPECT_LT(std::abs(grey.r - grey.b), std::abs(blue.r - blue.b)) << "duller than the blue";
    const Drawn* fadedLabel = nullptr;
    const Drawn* label = nullptr;
    for (const Drawn* d : s.Below("CreateRoomButton2"))
        if (d->text)
            fadedLabel = d;
    for (const Drawn* d : s.Below("CreateRoomDialog/CloseButton"))
        if (d->text)
            label = d;
    ASSERT_NE(fadedLabel, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_LT(fadedLabel->color.a, label->color.a * 2 / 3);
}

}  // namespace
