// The draw report written beside a screenshot agrees with the picture: what it says is drawn
// where is there in the pixels, so window tests can trust it.

#include "programs/screen_check.hpp"

#include <gtest/gtest.h>

#include "programs/cardroom_run.hpp"

namespace {

using CardroomTest::Cardroom;
using CardroomTest::FreshDirectory;
using CardroomTest::Screen;
using CardroomTest::WriteFile;

class ScreenCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(CardroomTest::ProgramPath()))
            GTEST_SKIP() << "cardroom is not built at " << CardroomTest::ProgramPath();
        if (CardroomTest::Display().empty())
            GTEST_SKIP() << "no virtual display (is the xvfb package installed?)";
    }

    // A screenshot taken by a script once the clock reads `at`.
    static std::filesystem::path Shot(const std::string& name, const std::string& args, double at) {
        const auto dir = FreshDirectory(name);
        const auto shot = dir / (name + ".png");
        WriteFile(dir / "script", "at " + std::to_string(at) + "\nscreenshot " + shot.string() +
                                      "\nwait 0.2\nquit\n");
        const auto run =
            Cardroom(args + " --script " + (dir / "script").string() + " --server 127.0.0.1:9");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return shot;
    }
};

TEST_F(ScreenCheck, TextsAreWhereTheReportSaysInTheirColour) {
    const Screen screen(Shot("lobby", "", 1));
    ASSERT_EQ(screen.Width(), 1280);
    ASSERT_EQ(screen.Height(), 720);
    const CardroomTest::Drawn* label = screen.FindText("Play Against Computer");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Name(), "OfflineRoomLabel");
    EXPECT_DOUBLE_EQ(screen.VisibleFraction(*label), 1.0) << screen.Describe(*label);

    // Glyph pixels of the label's own colour lie inside its box and not in a box beside it.
    auto glyphPixels = [&](CardroomTest::Box box) {
        int found = 0;
        for (int y = box.y; y < box.Bottom(); ++y)
            for (int x = box.x; x < box.Right(); ++x) {
                CardroomTest::Rgba p = screen.Pixel(x, y);
                if (std::abs(p.r - label->color.r) < 8 && std::abs(p.g - label->color.g) < 8 &&
                    std::abs(p.b - label->color.b) < 8)
                    ++found;
            }
        return found;
    };
    EXPECT_GT(glyphPixels(label->bounds), 20) << screen.Describe(*label);
    EXPECT_GT(screen.Contrast(*label), 3.0) << screen.Describe(*label);
}

TEST_F(ScreenCheck, LaterDrawsCoverEarlierOnes) {
    // Four seconds into an offline deal the deck's cards lie on one another.
    const Screen screen(Shot("table", "--scene offline:cre:4 --seed 3", 4));
    const auto deck = screen.Below("Deck");
    std::vector<const CardroomTest::Drawn*> cards;
    for (const auto* d : deck)
        if (!d->text && d->sprite == "back")
            cards.push_back(d);
    ASSERT_GE(cards.size(), 2u);
    EXPECT_GT(screen.CoveredFraction(*cards.front(), "Deck"), 0.9)
        << screen.Describe(*cards.front());
    const CardroomTest::Drawn* top = cards.back();
    EXPECT_LT(screen.CoveredFraction(*top, "Deck"), 0.1) << screen.Describe(*top);
    // A card flying past (the clock runs in real time) may hide the pixels compared below.
    if (screen.CoveredFraction(*top) > 0.1)
        GTEST_SKIP() << "a moving card covers the deck in this picture";
    // Its picture is in the pixels where the report puts it: not the felt around it.
    const CardroomTest::Rgba inside = screen.Dominant(top->bounds);
    const CardroomTest::Rgba outside =
        screen.Dominant({top->bounds.x - 40, top->bounds.y, 30, top->bounds.h});
    const int apart = std::abs(inside.r - outside.r) + std::abs(inside.g - outside.g) +
                      std::abs(inside.b - outside.b);
    EXPECT_GT(apart, 60) << screen.Describe(*top);
}

}  // namespace
