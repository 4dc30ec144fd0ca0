// Remi's melds as a player sees them in the window: an offline game against bots is watched
// in screenshots, and every meld on the table must lie in the window, clear of the hands, the
// seat boxes, the deck, the board, the buttons and the other melds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "programs/cardroom_run.hpp"
#include "programs/screen_check.hpp"

namespace {

using CardroomTest::Box;
using CardroomTest::Drawn;
using CardroomTest::Screen;

// The meld a draw belongs to ("Meld3"), or "".
std::string MeldOf(const Drawn& d) {
    const auto at = d.object.find("/Meld");
    if (at == std::string::npos)
        return "";
    const auto end = d.object.find('/', at + 1);
    return d.object.substr(at + 1, end == std::string::npos ? end : end - at - 1);
}

// A card on its way between piles lies directly under the root canvas.
bool InFlight(const Drawn& d) {
    return std::count(d.object.begin(), d.object.end(), '/') == 1;
}

Box Union(const Box& a, const Box& b) {
    if (a.Area() == 0)
        return b;
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.Right(), b.Right()) - x, std::max(a.Bottom(), b.Bottom()) - y};
}

TEST(RemiTable, MeldsLieClearOfTheHandsTheBoxesAndEachOther) {
    if (const std::string missing = CardroomTest::WindowMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    const auto dir = CardroomTest::FreshDirectory("remi_melds");
    CardroomTest::Options options;
    options.configHome = dir / "config";
    std::vector<double> times;
    for (double t = 20; t <= 68; t += 4)
        times.push_back(t);
    options.timeoutSeconds = static_cast<int>(times.back()) + 40;
    std::string script;
    for (std::size_t i = 0; i < times.size(); ++i)
        script += "at " + std::to_string(times[i]) + " screenshot " +
                  (dir / ("shot" + std::to_string(i) + ".png")).string() + "\n";
    CardroomTest::WriteFile(dir / "script", script + "wait 0.1\nquit\n");
    const auto run = CardroomTest::Cardroom("--scene offline:rem:4 --seed 20 --script " +
                                                (dir / "script").string() + " --server 127.0.0.1:9",
                                            options);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::size_t mostMelds = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
        SCOPED_TRACE("at " + std::to_string(times[i]) + " s");
        const Screen screen(dir / ("shot" + std::to_string(i) + ".png"));
        const Box window{0, 0, screen.Width(), screen.Height()};
        std::map<std::string, Box> melds;
        for (const Drawn& d : screen.Draws()) {
            const std::string meld = MeldOf(d);
            if (meld.empty())
                continue;
            EXPECT_TRUE(window.Contains(d.bounds)) << screen.Describe(d);
            melds[meld] = Union(melds[meld], d.bounds);
            // Whatever else the table shows lies elsewhere; a card in flight may pass over.
            for (const Drawn& other : screen.Draws()) {
                if (!MeldOf(other).empty() || InFlight(other) ||
                    other.bounds.Area() > window.Area() / 2)
                    continue;
                EXPECT_EQ(d.bounds.Intersect(other.bounds).Area(), 0)
                    << screen.Describe(d) << "\n  under " << screen.Describe(other);
            }
        }
        for (auto a = melds.begin(); a != melds.end(); ++a)
            for (auto b = std::next(a); b != melds.end(); ++b)
                EXPECT_EQ(a->second.Intersect(b->second).Area(), 0) << a->first << " " << b->first;
        mostMelds = std::max(mostMelds, melds.size());
    }
    // The seed's game lays down several melds within the minute watched.
    EXPECT_GE(mostMelds, 3u);
}

}  // namespace
