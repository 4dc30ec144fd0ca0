/*
 * Opens the SDL mixer backend on the dummy audio device, loads and plays clips through it, and
 * then hands it to the engine's audio. Nothing is heard or measured: the checks cover clip
 * lengths, null results, the logged warning and which backend is in place.
 */
#include "platform/sdl/mixer_audio_backend.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio.hpp"
#include "engine/audio/headless_audio_backend.hpp"
#include "engine/engine.hpp"
#include "platform/sdl/asset_loader.hpp"
#include "platform/virtual_display.hpp"

namespace Platform::Testing {
namespace {

TEST(MixerAudioBackendTest, OpensWithNoSoundCardAndPlaysOurClipsSilently) {
    Engine engine;
    EngineScope scope(engine);
    engine.LogSink().Capture(true);
    (void)VirtualDisplay::Problem();  // the test environment has chosen the dummy device
    std::unique_ptr<AudioBackend> backend =
        Sdl::MixerAudioBackend::Open(Sdl::AssetLoader::DefaultSoundDirectory());
    // A borrowed pointer for the mixer's own calls; backend keeps ownership until it is moved into
    // Audio below.
    auto* mixer = dynamic_cast<Sdl::MixerAudioBackend*>(backend.get());
    ASSERT_NE(mixer, nullptr) << "SDL's dummy audio device should always open";

    AudioClipRef slide = mixer->LoadClip("slide");
    ASSERT_NE(slide, nullptr);
    EXPECT_NEAR(slide->length, 0.22f, 0.02f);
    AudioClipRef loop = mixer->LoadClip("loop_evening");
    ASSERT_NE(loop, nullptr);
    EXPECT_NEAR(loop->length, 12.0f, 0.1f);

    mixer->Play(1, *slide, 0.5f, false);
    mixer->Play(2, *loop, 1, true);
    mixer->SetGlobalVolume(0.3f);
    mixer->SetVolume(2, 0.2f);
    mixer->Stop(2);
    mixer->Stop(99);  // never played

    EXPECT_EQ(mixer->LoadClip("no_such_sound"), nullptr);
    EXPECT_EQ(mixer->LoadClip("../sounds/slide"), nullptr) << "names are not paths";
    // LoadClip gives null for this name, so the clip is built by hand to make Play itself meet the
    // missing file.
    mixer->Play(3, AudioClip{"no_such_sound", 1}, 1, false);
    EXPECT_TRUE(engine.LogSink().Contains("no_such_sound", LogLevel::Warning));

    // The engine's audio takes it as its backend.
    Audio::SetBackend(std::move(backend));
    Audio::SetGlobalVolume(0.5f);
    EXPECT_EQ(Audio::Headless(), nullptr);
}

}  // namespace
}  // namespace Platform::Testing
