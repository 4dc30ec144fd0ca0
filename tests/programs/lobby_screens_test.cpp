// The lobby's dialogs as a player sees them in the window: every label drawn inside its dialog's
// box and readable against what lies under it, no missing picture, and the rules texts scroll
// from their first line to their last inside the help dialog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/cardroom_run.hpp"
#include "programs/screen_check.hpp"

namespace {

using CardroomTest::Box;
using CardroomTest::Cardroom;
using CardroomTest::Drawn;
using CardroomTest::FreshDirectory;
using CardroomTest::Screen;
using CardroomTest::WriteFile;

// Nothing listens on the discard port: the lobby stays off any room server.
const std::string kNoServer = " --server 127.0.0.1:9";

class LobbyScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(CardroomTest::ProgramPath()))
            GTEST_SKIP() << "cardroom is not built at " << CardroomTest::ProgramPath();
        if (CardroomTest::Display().empty())
            GTEST_SKIP() << "no virtual display (is the xvfb package installed?)";
        dir = FreshDirectory(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // Runs the script's lines (each screenshot line names a file in dir) and quits.
    void Play(const std::string& lines, const std::string& args = "") {
        WriteFile(dir / "script", "at 0.5\n" + lines + "\nwait 0.2\nquit\n");
        const auto run = Cardroom(args + " --script " + (dir / "script").string() + kNoServer);
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    std::string Shot(const std::string& name) const {
        return "wait 0.3\nscreenshot " + (dir / (name + ".png")).string();
    }
    Screen Picture(const std::string& name) const { return Screen(dir / (name + ".png")); }

    std::filesystem::path dir;
};

// The image drawn for the object at that path end: a dialog's box, a panel.
Box BoundsOf(const Screen& screen, const std::string& path) {
    for (const Drawn* d : screen.Named(path))
        if (!d->text)
            return d->bounds;
    ADD_FAILURE() << "nothing drawn for " << path;
    return {};
}

const Drawn* FindBelow(const Screen& screen, const std::string& ancestor, const std::string& name) {
    for (const Drawn* d : screen.Below(ancestor))
        if (d->Name() == name)
            return d;
    return nullptr;
}

// Every text under `dialog` that shows lies inside `box` and contrasts with what is under it;
// no picture under the dialog is the missing-picture checker. The number of texts checked.
int ExpectReadable(const Screen& screen, const std::string& dialog, const std::string& box) {
    const Box panel = BoundsOf(screen, box);
    int texts = 0;
    for (const Drawn* d : screen.Below(dialog)) {
        EXPECT_FALSE(d->placeholder) << screen.Describe(*d);
        if (!d->text || d->shown.empty())
            continue;
        const Box seen = d->VisibleBox(screen.Width(), screen.Height());
        if (seen.Area() == 0)
            continue;  // scrolled or clipped away
        ++texts;
        EXPECT_TRUE(panel.Contains(seen)) << screen.Describe(*d);
        EXPECT_GE(screen.Contrast(*d), 3.0) << screen.Describe(*d);
    }
    return texts;
}

TEST_F(LobbyScreens, RulesTextScrollsFromItsFirstLineToItsLastInsideTheHelpDialog) {
    // Opened, wheeled to the end, dragged back to the start; opened again after closing.
    Play("click @HelpButton\n" + Shot("open") +
         "\n"
         "wheel 640 360 -200\n" +
         Shot("wheeled") +
         "\n"
         "drag 640 200 640 700\ndrag 640 200 640 700\ndrag 640 200 640 700\n"
         "drag 640 200 640 700\ndrag 640 200 640 700\ndrag 640 200 640 700\n" +
         Shot("dragged") +
         "\n"
         "wheel 640 360 -5\nclick @CloseButton\nwait 0.2\nclick @HelpButton\n" +
         Shot("reopened"));

    struct Expect {
        const char* shot;
        bool firstLine, lastLine;
    } expected[] = {{"open", true, false},
                    {"wheeled", false, true},
                    {"dragged", true, false},
                    {"reopened", true, false}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.shot);
        const Screen screen = Picture(e.shot);
        const Drawn* rules = screen.Find("SedmiceHelpLabel");
        ASSERT_NE(rules, nullptr);
        ASSERT_TRUE(rules->clipped) << screen.Describe(*rules);
        // Longer than the viewport: it must scroll to be read.
        EXPECT_GT(rules->bounds.h, rules->clip.h + 100) << screen.Describe(*rules);
        EXPECT_EQ(rules->bounds.y >= rules->clip.y, e.firstLine) << screen.Describe(*rules);
        EXPECT_EQ(rules->bounds.Bottom() <= rules->clip.Bottom(), e.lastLine)
            << screen.Describe(*rules);

        // The page and its text stay between the title and the Close button, inside the dialog.
        const Box dialog = BoundsOf(screen, "Lobby/HelpDialog");
        const Box page = BoundsOf(screen, "HelpDialog/SdmHelp");
        EXPECT_TRUE(dialog.Contains(page));
        EXPECT_TRUE(page.Contains(rules->clip));
        for (const char* name : {"HelpLabel", "CloseLabel"}) {
            const Drawn* label = FindBelow(screen, "HelpDialog", name);
            ASSERT_NE(label, nullptr) << name;
            EXPECT_EQ(label->bounds.Intersect(page).Area(), 0) << screen.Describe(*label);
            EXPECT_DOUBLE_EQ(screen.CoveredFraction(*label), 0.0) << screen.Describe(*label);
        }
        EXPECT_GE(ExpectReadable(screen, "HelpDialog", "Lobby/HelpDialog"), 3);
    }
    // The pixels agree: dark glyphs at the top of the page when the first line shows.
    const Screen open = Picture("open");
    const Drawn* rules = open.Find("SedmiceHelpLabel");
    ASSERT_NE(rules, nullptr);
    EXPECT_GE(open.Contrast(*rules), 3.0) << open.Describe(*rules);
}

TEST_F(LobbyScreens, SettingsLanguagesPickersAndRoomListAreReadable) {
    Play("click @SettingsButton\n" + Shot("settings") + "\nclick @LanguageButton\n" +
         Shot("languages") + "\nkey Escape\nkey Escape\nclick @AvatarImage\n" + Shot("avatars") +
         "\nkey Escape\nclick @CountryImage\n" + Shot("countries") +
         "\nclick @FilterInputField\ntext slo\n" + Shot("filtered") +
         "\nkey Escape\nclick @RoomsButton\n" + Shot("rooms"));

    struct Dialog {
        const char* shot;
        const char* root;
        const char* box;
        int texts;  // at least
    } dialogs[] = {{"settings", "SettingsDialog", "SettingsDialog/Box", 4},
                   {"languages", "LanguagesDialog", "LanguagesDialog/Box", 4},
                   {"avatars", "AvatarDialog", "AvatarDialog/Box", 2},
                   {"countries", "CountryDialog", "CountryDialog/Box", 12},
                   {"filtered", "CountryDialog", "CountryDialog/Box", 4},
                   {"rooms", "RoomsDialog", "Lobby/RoomsDialog", 4}};
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.shot);
        const Screen screen = Picture(d.shot);
        EXPECT_GE(ExpectReadable(screen, d.root, d.box), d.texts);
    }

    // The flag picker names its flags, and the filter shows what was typed.
    const Screen countries = Picture("countries");
    EXPECT_NE(countries.FindText("Afghanistan"), nullptr);
    const Screen filtered = Picture("filtered");
    for (const char* shown : {"Slovakia", "Slovenia", "slo"}) {
        const Drawn* text = filtered.FindText(shown);
        ASSERT_NE(text, nullptr) << shown;
        EXPECT_DOUBLE_EQ(filtered.VisibleFraction(*text), 1.0) << filtered.Describe(*text);
    }
    const Screen rooms = Picture("rooms");
    EXPECT_NE(rooms.FindText("Same size and pace"), nullptr);
}

TEST_F(LobbyScreens, RomanianLobbyShowsRomanianLabels) {
    Play(
        "click @SettingsButton\nwait 0.2\nclick @LanguageButton\nwait 0.2\n"
        "click @RomanianButton\n" +
        Shot("settings") + "\nclick @CloseButton\n" + Shot("lobby"));
    const Screen lobby = Picture("lobby");
    for (const char* shown : {"Nume", "lent", "Joacă împotriva calculatorului",
                              "Intră într-o cameră privată", "Versiunea 2"}) {
        const Drawn* text = lobby.FindText(shown);
        ASSERT_NE(text, nullptr) << shown;
        EXPECT_DOUBLE_EQ(lobby.VisibleFraction(*text), 1.0) << lobby.Describe(*text);
        EXPECT_GE(lobby.Contrast(*text), 3.0) << lobby.Describe(*text);
    }
    const Screen settings = Picture("settings");
    EXPECT_NE(settings.FindText("Întreabă înainte de a ieși din cameră"), nullptr);
    EXPECT_GE(ExpectReadable(settings, "SettingsDialog", "SettingsDialog/Box"), 4);
}

}  // namespace
