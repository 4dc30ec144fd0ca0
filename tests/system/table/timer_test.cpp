/*
 * Drives a countdown timer on a bare canvas by stepping the engine by hand, with no game around
 * it. The fixture builds the timer inactive, a test starts it with Set and a callback that counts
 * its calls, and Run advances frames while collecting the texts that appear. ExpectIdle then
 * describes the one resting state that running out and Reset must both lead to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui/timer.hpp"

namespace {

class TimerTest : public ::testing::Test {
  protected:
    TimerTest() : scope(engine) {
        engine.LogSink().SetEcho(false);
        table = Platform::GameObject::Create("Table");
        table->AddComponent<Platform::Canvas>();
        auto* object = Platform::GameObject::Create("Timer", table);
        // Switched off before the timer is added, so it starts hidden and Set has to show it.
        object->SetActive(false);
        timer = object->AddComponent<UI::Timer>();
        timer->TimerImage = object->AddComponent<Platform::Image>();
        timer->TimerText =
            Platform::GameObject::Create("Text", object)->AddComponent<Platform::Text>();
    }

    // Frames of 1/60 s; records each new text the timer shows.
    void Run(double seconds) {
        const double end = engine.GetClock().FrameTime() + seconds;
        while (engine.GetClock().FrameTime() < end) {
            engine.RunFrame(1.0f / 60);
            const std::string& text = timer->TimerText->GetText();
            // Empty text is skipped and a repeat of the last entry is dropped, so sixty frames of
            // "2" leave one entry.
            if (!text.empty() && (shown.empty() || shown.back() != text))
                shown.push_back(text);
        }
    }

    void ExpectIdle() {
        EXPECT_FALSE(timer->Owner().ActiveSelf());
        EXPECT_EQ(timer->TimerText->GetText(), "");
        EXPECT_EQ(timer->TimerImage->FillAmount(), 1.0f);
        EXPECT_FALSE(timer->Running());
    }

    Platform::Engine engine;
    // Built from engine, so it must stay declared after it: members are constructed in this order
    // and destroyed in reverse.
    Platform::EngineScope scope;
    Platform::GameObject* table = nullptr;
    UI::Timer* timer = nullptr;
    std::vector<std::string> shown;
    int calls = 0;
};

TEST_F(TimerTest, RunsDownWholeSecondsThenCallsBackOnceAndHides) {
    timer->Set(4, [this] { ++calls; });
    EXPECT_TRUE(timer->Owner().ActiveSelf());
    Run(3.9);
    EXPECT_EQ(calls, 0);
    // About 0.1 of 4 seconds is left, a fill near 0.025.
    EXPECT_LT(timer->TimerImage->FillAmount(), 0.05f);
    Run(0.3);
    EXPECT_EQ(calls, 1);
    // Fractions are cut off, so the first frame already shows "3" and "4" never appears.
    EXPECT_THAT(shown, testing::ElementsAre("3", "2", "1", "0"));
    ExpectIdle();
    // Longer than the whole countdown, so a timer that started over would call back again.
    Run(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, ResetStopsTheCountdown) {
    timer->Set(6, [this] { ++calls; });
    Run(2);
    EXPECT_EQ(timer->TimerText->GetText(), "3");
    timer->Reset();
    ExpectIdle();
    Run(10);
    EXPECT_EQ(calls, 0);
}

TEST_F(TimerTest, LeavingTheTableResetsItAndTheCallbackNeverRuns) {
    timer->Set(6, [this] { ++calls; });
    Run(1);
    table->SetActive(false);
    EXPECT_EQ(timer->TimerText->GetText(), "");
    // The timer's own flag must be off too, otherwise it would reappear along with the table.
    EXPECT_FALSE(timer->Owner().ActiveSelf());
    table->SetActive(true);
    Run(10);
    EXPECT_EQ(calls, 0);
}

TEST_F(TimerTest, ACallbackMayResetTheTimerItself) {
    // Reset runs here while the timer is still inside its own callback, and must neither trigger a
    // second call nor disturb the idle state.
    timer->Set(1, [this] {
        ++calls;
        timer->Reset();
    });
    Run(2);
    EXPECT_EQ(calls, 1);
    ExpectIdle();
}

}  // namespace
