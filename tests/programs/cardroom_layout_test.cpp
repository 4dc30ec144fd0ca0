// Every table, for two and four, in windows of three sizes and two aspects: one window per size
// goes from the lobby into each offline table in turn and takes a picture there once it is dealt.
// Each picture is checked from what its frame drew: nothing outside the window, every text inside
// the panel it lies on, no card of a hand over a player's box.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "programs/cardroom_run.hpp"
#include "programs/screen_check.hpp"

namespace {

using CardroomTest::Box;
using CardroomTest::Drawn;
using CardroomTest::Screen;

struct Table {
    std::string game;  // the lobby's toggle: "Sdm", "Tbl", "Mau", "Cre", "Rem"
    int players = 4;
};

const std::vector<Table>& Tables() {
    static const std::vector<Table> tables{{"Sdm", 4}, {"Tbl", 4}, {"Mau", 4}, {"Cre", 4},
                                           {"Rem", 4}, {"Sdm", 2}, {"Tbl", 2}, {"Mau", 2},
                                           {"Cre", 2}, {"Rem", 2}};
    return tables;
}

std::string Label(const Table& table) {
    return table.game + std::to_string(table.players);
}

bool IsCard(const Drawn& d) {
    const std::string name = d.Name();
    const auto dash = name.find('-');
    return !d.text && dash != std::string::npos && dash > 0 && dash + 1 < name.size() &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return c == '-' || std::isdigit(static_cast<unsigned char>(c));
           });
}

// A card on its way between piles lies directly under the root canvas.
bool InFlight(const Drawn& d) {
    return IsCard(d) && std::count(d.object.begin(), d.object.end(), '/') == 1;
}

// A card in a seat's hand: ".../Player/Hand2/3-12".
bool InHand(const Drawn& d) {
    if (!IsCard(d))
        return false;
    const auto slash = d.object.rfind('/');
    const auto before = d.object.rfind('/', slash - 1);
    return d.object.compare(before + 1, 4, "Hand") == 0;
}

// The image drawn for the nearest object above `text` that draws one: the panel it lies on.
const Drawn* PanelOf(const Screen& s, const Drawn& text) {
    const Drawn* best = nullptr;
    for (const Drawn& d : s.Draws()) {
        if (d.text || d.object.size() >= text.object.size() ||
            text.object.compare(0, d.object.size(), d.object) != 0 ||
            text.object[d.object.size()] != '/')
            continue;
        if (best == nullptr || d.object.size() > best->object.size())
            best = &d;
    }
    return best;
}

// Pictures of every table, taken by one window of that size. The fast pace halves the deals,
// which take most of the time.
std::vector<std::pair<std::string, Screen>> VisitTables(const std::string& size) {
    const auto dir = CardroomTest::FreshDirectory("layout" + size);
    CardroomTest::Options options;
    options.configHome = dir / "config";
    options.timeoutSeconds = 240;
    std::string script = "at 1.0\nclick @FastSpeedToggle\nwait 0.3\n";
    for (std::size_t i = 0; i < Tables().size(); ++i) {
        const Table& table = Tables()[i];
        if (i > 0 && table.players != Tables()[i - 1].players)
            script += "click @FourPlayersToggle\nwait 0.3\n";
        script += "click @" + table.game + "Toggle\nwait 0.3\n";
        // Dealt once someone is on turn; the last card's flight is over a moment later.
        script += "click @CreateOfflineRoomButton\nuntil @TurnMarker 30\nwait 0.6\n";
        script += "screenshot " + (dir / (Label(table) + ".png")).string() + "\n";
        script += "click @ExitButton\nwait 0.6\n";
    }
    CardroomTest::WriteFile(dir / "script", script + "quit\n");
    const auto run = CardroomTest::Cardroom("--size " + size + " --seed 5 --script " +
                                                (dir / "script").string() + " --server 127.0.0.1:9",
                                            options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::pair<std::string, Screen>> shots;
    for (const Table& table : Tables()) {
        const auto png = dir / (Label(table) + ".png");
        if (std::filesystem::exists(png))
            shots.emplace_back(Label(table), Screen(png));
        else
            ADD_FAILURE() << "no picture of " << Label(table) << "\n" << run.output;
    }
    return shots;
}

class CardroomLayout : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (const std::string missing = CardroomTest::WindowMissing(); !missing.empty())
            GTEST_SKIP() << missing;
    }
};

TEST_P(CardroomLayout, EveryTableFitsTheWindowAndNoHandCoversABox) {
    const std::string size = GetParam();
    const int width = std::stoi(size.substr(0, size.find('x')));
    const int height = std::stoi(size.substr(size.find('x') + 1));
    const auto shots = VisitTables(size);
    EXPECT_EQ(shots.size(), Tables().size());
    int dealt = 0;
    for (const auto& [table, s] : shots) {
        SCOPED_TRACE(table + " at " + size);
        EXPECT_EQ(s.Width(), width);
        EXPECT_EQ(s.Height(), height);
        std::vector<const Drawn*> boxes, hands;
        int texts = 0;
        for (const Drawn& d : s.Draws()) {
            if (InFlight(d))
                continue;
            EXPECT_GE(s.VisibleFraction(d), 0.999) << s.Describe(d);
            if (d.Name() == "StateImage")
                boxes.push_back(&d);
            if (InHand(d))
                hands.push_back(&d);
            if (d.text && !d.shown.empty()) {
                ++texts;
                if (const Drawn* panel = PanelOf(s, d)) {
                    EXPECT_TRUE(panel->bounds.Contains(d.bounds, 2))
                        << s.Describe(d) << "\n  on " << s.Describe(*panel);
                }
            }
        }
        const auto players = static_cast<std::size_t>(table.back() - '0');
        EXPECT_EQ(boxes.size(), players);
        dealt += hands.size() >= 2 ? 1 : 0;
        EXPECT_GT(texts, 0);
        for (const Drawn* card : hands)
            for (const Drawn* box : boxes)
                EXPECT_LE(card->bounds.Intersect(box->bounds).Area(), 0)
                    << s.Describe(*card) << "\n  over " << s.Describe(*box);
    }
    EXPECT_EQ(dealt, static_cast<int>(Tables().size())) << "every table is checked dealt";
}

INSTANTIATE_TEST_SUITE_P(Sizes, CardroomLayout,
                         ::testing::Values("1280x720", "1920x1080", "800x600"),
                         [](const auto& info) { return "W" + info.param; });

}  // namespace
