/*
 * Stands in for a sound device by appending starts and stops to two lists in call order, which
 * callers read back and can empty between checks.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_backend.hpp"

namespace Platform {

// Plays nothing; records every call, for tests and headless runs.
class HeadlessAudioBackend : public AudioBackend {
  public:
    struct Played {
        int voice;
        std::string clip;
        // The volume at the start; later changes to the voice do not touch it.
        float volume;
        bool loop;
    };

    void Play(int voice, const AudioClip& clip, float volume, bool loop) override {
        // Copies the name, so the record can outlive the clip.
        _played.push_back({voice, clip.name, volume, loop});
    }
    void Stop(int voice) override { _stopped.push_back(voice); }
    void SetVolume(int, float) override {}
    void SetGlobalVolume(float volume) override { _globalVolume = volume; }

    const std::vector<Played>& PlayedSounds() const { return _played; }
    const std::vector<int>& StoppedVoices() const { return _stopped; }
    float BackendGlobalVolume() const { return _globalVolume; }
    void Clear() {
        _played.clear();
        _stopped.clear();
    }

  private:
    std::vector<Played> _played;
    std::vector<int> _stopped;
    float _globalVolume = 1;
};

}  // namespace Platform
