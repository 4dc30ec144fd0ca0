#pragma once

#include <memory>

#include "engine/audio/audio_backend.hpp"

namespace Platform {

// Per-engine audio state: the global volume and the backend (headless unless the window sets
// one). Reached through Audio.
class AudioListener {
  public:
    AudioListener();

    float GlobalVolume() const { return _volume; }
    void SetGlobalVolume(float volume);
    AudioBackend& Backend() { return *_backend; }
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    int NextVoice() { return ++_lastVoice; }

  private:
    float _volume = 1;
    std::unique_ptr<AudioBackend> _backend;
    int _lastVoice = 0;
};

}  // namespace Platform
