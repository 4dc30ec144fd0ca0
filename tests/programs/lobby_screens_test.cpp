// The lobby's and the room's dialogs as a player sees them in the window: every label drawn
// inside its dialog's box and readable against what lies under it, no missing picture, the rules
// texts scrolling from their first line to their last inside the help dialog, and in an online
// room the team dialog, the chat and the gifts.

#include <gtest/gtest.h>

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
using CardroomTest::Screen;
using CardroomTest::WriteFile;

// Nothing listens on the discard port: the lobby stays off any room server.
const std::string kNoServer = " --server 127.0.0.1:9";

class LobbyScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = CardroomTest::WindowMissing(); !why.empty())
            GTEST_SKIP() << why;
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

TEST_F(LobbyScreens, RemisRulesShowWhenRemiIsChosen) {
    Play("click @RemToggle\nwait 0.2\nclick @HelpButton\n" + Shot("remi"));
    const Screen screen = Picture("remi");
    const Drawn* rules = screen.Find("RemHelpLabel");
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->shown.rfind("RULES\n\nRemi is played by 2 or 4 players", 0), 0u)
        << rules->shown;
    EXPECT_NE(rules->shown.find("may not go back in the same turn"), std::string::npos);
    ASSERT_TRUE(rules->clipped) << screen.Describe(*rules);
    EXPECT_GE(rules->bounds.y, rules->clip.y) << screen.Describe(*rules);
    EXPECT_GE(screen.Contrast(*rules), 3.0) << screen.Describe(*rules);
    EXPECT_GE(ExpectReadable(screen, "HelpDialog", "Lobby/HelpDialog"), 3);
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

TEST_F(LobbyScreens, JoinDialogAsksForTheRoomsNameAndItsCode) {
    Play("click @JoinRoomButton\n" + Shot("join"));
    const Screen join = Picture("join");
    EXPECT_GE(ExpectReadable(join, "JoinRoomDialog", "Lobby/JoinRoomDialog"), 3);
    const Drawn* name = join.FindText("Room name");
    const Drawn* code = join.FindText("Join code");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(code, nullptr);
    EXPECT_DOUBLE_EQ(join.VisibleFraction(*code), 1.0) << join.Describe(*code);
    EXPECT_GE(join.Contrast(*code), 3.0) << join.Describe(*code);
    EXPECT_LE(name->bounds.Bottom(), code->bounds.y) << "the code field below the name field";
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

TEST_F(LobbyScreens, TeamChatAndGiftsReadInAnOnlineRoom) {
    const unsigned short port = CardroomTest::FreePort();
    ASSERT_NE(port, 0) << "no free loopback port";
    const std::string at = "127.0.0.1:" + std::to_string(port);
    auto shot = [&](const std::string& name) { return (dir / (name + ".png")).string(); };
    // A four-seat Sevens room: the host opens it, the guest joins and picks a team; the host
    // writes in the chat and sends the guest a gift (the first tile of the dialog's grid). Each
    // side waits for what the other brings about; each stays a while after its last picture,
    // so that the other's pictures still show it seated (the host's program holds the server).
    WriteFile(dir / "host",
              "at 0.5 click @JoinRandomRoomButton\nuntil @GiftButton 40\nwait 0.5\n"
              "click @ChatToggle\nwait 0.3\nclick @MessageInputField\n"
              "text hello there\nwait 0.3\nscreenshot " +
                  shot("chat") +
                  "\nclick @ChatToggle\n"
                  "click @GiftButton\nwait 0.5\nscreenshot " +
                  shot("gifts") + "\nclick 404 299\nwait 0.3\nscreenshot " + shot("chosen") +
                  "\nclick @ConfirmButton\nwait 1\nscreenshot " + shot("sent") +
                  "\nwait 6\nquit\n");
    WriteFile(dir / "guest",
              "at 1.5 click @JoinRandomRoomButton\nuntil @FirstTeamButton 40\n"
              "wait 0.3\nscreenshot " +
                  shot("team") +
                  "\nclick @SecondTeamButton\nuntil @Popup 40\nwait 0.3\n"
                  "screenshot " +
                  shot("received") + "\nwait 4\nquit\n");
    const CardroomTest::OnlineWindowsTurn turn;
    CardroomTest::Display();  // started once, before the two runs share it
    auto host = std::async(std::launch::async, [&] {
        return Cardroom("--seed 1 --host-port " + std::to_string(port) + " --script " +
                        (dir / "host").string());
    });
    ASSERT_TRUE(CardroomTest::WaitFor([&] { return CardroomTest::PortAccepts(port); }, 20))
        << "the first window hosts nothing";
    const auto guest =
        Cardroom("--seed 2 --server " + at + " --script " + (dir / "guest").string());
    const auto hosting = host.get();
    ASSERT_EQ(hosting.exitCode, 0) << hosting.output;
    ASSERT_EQ(guest.exitCode, 0) << guest.output;

    {
        SCOPED_TRACE("team");
        const Screen team = Picture("team");
        EXPECT_GE(ExpectReadable(team, "TeamDialog", "TeamDialog/Box"), 4);
        EXPECT_NE(team.FindText("JOIN"), nullptr);
    }
    {
        SCOPED_TRACE("chat");
        const Screen chat = Picture("chat");
        EXPECT_GE(ExpectReadable(chat, "ChatPanel", "Room/ChatPanel"), 2);
        for (const char* shown : {"Send", "hello there"}) {
            const Drawn* text = chat.FindText(shown);
            ASSERT_NE(text, nullptr) << shown;
            EXPECT_DOUBLE_EQ(chat.CoveredFraction(*text), 0.0) << chat.Describe(*text);
        }
        // Open, the panel lies over the seats: nothing drawn after it reaches into it.
        const Drawn* panel = chat.Find("Room/ChatPanel");
        ASSERT_NE(panel, nullptr);
        for (const Drawn& d : chat.Draws()) {
            if (d.order <= panel->order || d.Below("ChatPanel") || d.color.a == 0)
                continue;
            const Box seen = d.VisibleBox(chat.Width(), chat.Height());
            EXPECT_EQ(seen.Intersect(panel->bounds).Area(), 0) << chat.Describe(d);
        }
    }
    for (const char* name : {"gifts", "chosen"}) {
        SCOPED_TRACE(name);
        const Screen gifts = Picture(name);
        EXPECT_GE(ExpectReadable(gifts, "GiftDialog", "GiftDialog/Box"), 3);
        EXPECT_NE(gifts.FindText("CONFIRM"), nullptr);
        EXPECT_NE(gifts.FindText("CANCEL"), nullptr);
        // Twelve tiles, every one inside the box.
        const Box box = BoundsOf(gifts, "GiftDialog/Box");
        int tiles = 0;
        for (const Drawn* d : gifts.Named("GiftImage")) {
            ++tiles;
            EXPECT_TRUE(box.Contains(d->bounds)) << gifts.Describe(*d);
        }
        EXPECT_EQ(tiles, 12);
    }
    // The gift shows on the guest's seat, inside the window, on both screens; the guest is told.
    for (const char* name : {"sent", "received"}) {
        SCOPED_TRACE(name);
        const Screen screen = Picture(name);
        int shown = 0;
        for (const Drawn* d : screen.Below("GiftParent")) {
            ++shown;
            EXPECT_DOUBLE_EQ(screen.VisibleFraction(*d), 1.0) << screen.Describe(*d);
            EXPECT_FALSE(d->placeholder) << screen.Describe(*d);
        }
        EXPECT_EQ(shown, 1);
    }
    const Screen received = Picture("received");
    bool told = false;
    for (const Drawn& d : received.Draws()) {
        if (!d.text || d.shown.find("sent you a gift") == std::string::npos)
            continue;
        told = true;
        EXPECT_DOUBLE_EQ(received.VisibleFraction(d), 1.0) << received.Describe(d);
        EXPECT_GE(received.Contrast(d), 3.0) << received.Describe(d);
    }
    EXPECT_TRUE(told);
}

}  // namespace
