/*
 * Drives sources frame by frame against the headless backend, which records sounds, stopped voices
 * and the global volume. Playback time is the time passed to RunFrame, so the tests need no real
 * waiting.
 */
#include "engine/audio/audio_source.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio.hpp"
#include "engine/audio/headless_audio_backend.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"

namespace Platform {
namespace {

class AudioTest : public ::testing::Test {
  protected:
    Engine engine;
    // Declared after engine, so it is built once that engine exists and is left before the engine
    // is destroyed.
    EngineScope scope{engine};
    AudioClipRef shuffle = std::make_shared<AudioClip>(AudioClip{"shuffle", 0.5f});
    AudioClipRef ambience = std::make_shared<AudioClip>(AudioClip{"ambience", 4});

    AudioSource* Source(AudioClipRef clip) {
        auto* s = GameObject::Create("Sound")->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        return s;
    }
    void Advance(float seconds) { engine.RunFrame(seconds); }
};

TEST_F(AudioTest, PlayIsRecordedAndLastsTheClipLengthInEngineTime) {
    AudioSource* s = Source(shuffle);
    s->SetVolume(0.7f);
    Advance(0.1f);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    // 0.3 seconds into a clip of 0.5 it still plays; the next step reaches 0.6 and ends it.
    Advance(0.3f);
    EXPECT_TRUE(s->IsPlaying());
    Advance(0.3f);
    EXPECT_FALSE(s->IsPlaying());

    HeadlessAudioBackend* backend = Audio::Headless();
    ASSERT_NE(backend, nullptr);
    ASSERT_EQ(backend->PlayedSounds().size(), 1u);
    EXPECT_EQ(backend->PlayedSounds()[0].clip, "shuffle");
    EXPECT_FLOAT_EQ(backend->PlayedSounds()[0].volume, 0.7f);
    EXPECT_FALSE(backend->PlayedSounds()[0].loop);
}

TEST_F(AudioTest, LoopPlaysUntilStoppedOrDeactivated) {
    AudioSource* s = Source(ambience);
    s->SetLoop(true);
    s->Play();
    // Ten seconds are two and a half lengths of the 4-second clip, so without the loop it would
    // have ended.
    Advance(10);
    EXPECT_TRUE(s->IsPlaying());
    s->Owner().SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Audio::Headless()->StoppedVoices().size(), 1u);

    s->Play();  // an inactive source cannot play
    EXPECT_FALSE(s->IsPlaying());
    // Still one sound: the refused Play did not reach the backend.
    EXPECT_EQ(Audio::Headless()->PlayedSounds().size(), 1u);
}

TEST_F(AudioTest, GlobalVolumeIsClampedAndReachesTheBackend) {
    EXPECT_FLOAT_EQ(Audio::GlobalVolume(), 1);
    // -1 and 3 lie outside the range 0 to 1 and come back as its nearest end.
    for (auto [in, out] : std::vector<std::pair<float, float>>{{0.25f, 0.25f}, {-1, 0}, {3, 1}}) {
        Audio::SetGlobalVolume(in);
        EXPECT_FLOAT_EQ(Audio::GlobalVolume(), out);
        EXPECT_FLOAT_EQ(Audio::Headless()->BackendGlobalVolume(), out);
    }
}

TEST_F(AudioTest, EachEngineHasItsOwnVolume) {
    Audio::SetGlobalVolume(0);
    Engine other;
    {
        // Leaving this block makes the fixture's engine current again, so the last check reads its
        // volume of 0.
        EngineScope otherScope(other);
        EXPECT_FLOAT_EQ(Audio::GlobalVolume(), 1);
    }
    EXPECT_FLOAT_EQ(Audio::GlobalVolume(), 0);
}

}  // namespace
}  // namespace Platform
