#pragma once

#include "engine/audio/audio_clip.hpp"

namespace Platform {

// What plays sounds: the window's audio device, or the headless recorder. Each playing sound is
// a voice with an id chosen by the caller. Volumes are 0..1; the global volume scales them all.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void Play(int voice, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetGlobalVolume(float volume) = 0;
};

}  // namespace Platform
