#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clip.hpp"

struct Mix_Chunk;

namespace Platform::Sdl {

// Plays clips through SDL_mixer. A clip named "slide" is the file slide.ogg or slide.wav in the
// sound directory, loaded on first use. Each voice gets its own mixer channel while it plays.
class MixerAudioBackend : public AudioBackend {
  public:
    // The mixer when an audio device opens (SDL's dummy device when there is none, so clips
    // still load and time out); the headless backend only if even that fails. Never throws.
    static std::unique_ptr<AudioBackend> Open(std::filesystem::path soundDirectory);

    ~MixerAudioBackend() override;

    // A clip with its length, or nullptr when no file of that name loads.
    AudioClipRef LoadClip(const std::string& name);
    // Whether the device is SDL's silent dummy.
    bool Silent() const { return _silent; }

    void Play(int voice, const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetGlobalVolume(float volume) override;

  private:
    MixerAudioBackend(std::filesystem::path soundDirectory, bool silent);
    Mix_Chunk* Chunk(const std::string& name);
    int ChannelOf(int voice) const;
    void ApplyVolume(int channel, float volume) const;

    std::filesystem::path _directory;
    bool _silent;
    float _global = 1;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;  // nullptr: tried and missing
    std::unordered_map<int, int> _channels;               // voice -> channel
    std::unordered_map<int, float> _volumes;              // voice -> its own volume
};

}  // namespace Platform::Sdl
