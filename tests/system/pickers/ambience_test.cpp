/*
 * Checks two scene helpers on virtual time: LoopSounds, which plays the audio sources of its
 * object one after another, and ScaleCanvas, which sets the mode of canvas scalers. The fixture
 * owns an engine, enters it through a scope and steps it with a headless driver, so seconds pass
 * without waiting. What was heard is read from the headless audio backend, whose list grows over a
 * test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/headless_audio_backend.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/headless_driver.hpp"
#include "engine/log_sink.hpp"
#include "engine/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "ui/loop_sounds.hpp"
#include "ui/scale_canvas.hpp"
#include "utils/g_random.hpp"
#include "utils/subtractive_random.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AmbienceTest : public ::testing::Test {
  protected:
    // The order of these members matters: the scope and the driver refer to the engine, so it must
    // be built first and destroyed last.
    Platform::Engine engine;
    Platform::EngineScope scope{engine};
    Platform::HeadlessDriver driver{engine};

    void SetUp() override {
        engine.LogSink().SetEcho(false);
        engine.LogSink().Capture(true);
    }
    // The scope member is still alive during TearDown, so the objects go while their engine is in
    // force.
    void TearDown() override { engine.GetScene().DestroyAll(); }

    // A generator whose first draw below `count` is `first`.
    static Utils::SubtractiveRandom StartingAt(int32_t first, int32_t count) {
        // Tries the seeds 1, 2, 3 and so on, and returns a fresh generator because the probe has
        // already used up the wanted draw. The loop has no upper limit, so first must lie between
        // 0 and count - 1.
        for (int32_t seed = 1;; ++seed) {
            Utils::SubtractiveRandom probe(seed);
            if (probe.Next(count) == first)
                return Utils::SubtractiveRandom(seed);
        }
    }

    static Platform::AudioSource* AddSource(Platform::GameObject* object, const std::string& clip,
                                            float length) {
        auto* source = object->AddComponent<Platform::AudioSource>();
        source->SetClip(std::make_shared<Platform::AudioClip>(Platform::AudioClip{clip, length}));
        return source;
    }

    static std::vector<std::string> Played() {
        std::vector<std::string> clips;
        for (const auto& played : Platform::Audio::Headless()->PlayedSounds())
            clips.push_back(played.clip);
        return clips;
    }
};

TEST_F(AmbienceTest, SoundsPlayInTurnFromTheRandomStartEachForItsLength) {
    // Set before LoopSounds is added, since that plays its first sound at once. A first draw of 2
    // out of 3 picks the third source: evening runs to 2.0 s, garden to 3.5 s, harbour to 4.5 s,
    // then evening again. Each check falls 0.1 s to either side of such a change.
    Utils::GRandom::Instance() = StartingAt(2, 3);
    auto* object = Platform::GameObject::Create("Ambience");
    AddSource(object, "garden", 1.5f);
    AddSource(object, "harbour", 1.0f);
    AddSource(object, "evening", 2.0f);
    object->AddComponent<UI::LoopSounds>();
    EXPECT_THAT(Played(), ElementsAre("evening"));

    driver.RunFor(1.9);
    EXPECT_THAT(Played(), ElementsAre("evening"));
    driver.RunFor(0.2);  // 2.1 s: the last source's clip is over
    EXPECT_THAT(Played(), ElementsAre("evening", "garden"));
    driver.RunFor(1.5);  // 3.6 s
    EXPECT_THAT(Played(), ElementsAre("evening", "garden", "harbour"));
    driver.RunFor(1.0);  // 4.6 s
    EXPECT_THAT(Played(), ElementsAre("evening", "garden", "harbour", "evening"));

    // Deactivated, the sound stops and stays off.
    object->SetActive(false);
    // Ten seconds is longer than the full round of 4.5 s, so a loop still running would add to the
    // four sounds.
    driver.RunFor(10);
    EXPECT_EQ(Played().size(), 4u);
}

TEST_F(AmbienceTest, NoSourcesPlayNothing) {
    auto* object = Platform::GameObject::Create("Silent");
    object->AddComponent<UI::LoopSounds>();
    driver.RunFor(5);
    EXPECT_THAT(Played(), IsEmpty());
    EXPECT_FALSE(engine.LogSink().Contains("cannot start a routine"));
}

TEST_F(AmbienceTest, ConstantPixelSizeReachesInactiveScalersOnlyWhenAskedFor) {
    auto* shown = Platform::GameObject::Create("Shown");
    shown->AddComponent<Platform::Canvas>();
    auto* shownScaler = shown->AddComponent<Platform::CanvasScaler>();
    auto* hidden = Platform::GameObject::Create("Hidden");
    // Inactive before its components are added, so a search limited to active objects would miss
    // this scaler.
    hidden->SetActive(false);
    hidden->AddComponent<Platform::Canvas>();
    auto* hiddenScaler = hidden->AddComponent<Platform::CanvasScaler>();
    using Mode = Platform::CanvasScaler::Mode;

    // This program's window is resizable: by default the scalers keep fitting the screen.
    Platform::GameObject::Create("Default")->AddComponent<UI::ScaleCanvas>();
    EXPECT_EQ(shownScaler->GetMode(), Mode::ScaleWithScreenSize);
    EXPECT_EQ(hiddenScaler->GetMode(), Mode::ScaleWithScreenSize);

    // The default component made above still exists and must not undo the fixed mode.
    Platform::GameObject::Create("Fixed")->AddComponent<UI::ScaleCanvas>(true);
    EXPECT_EQ(shownScaler->GetMode(), Mode::ConstantPixelSize);
    EXPECT_EQ(hiddenScaler->GetMode(), Mode::ConstantPixelSize);
}

}  // namespace
