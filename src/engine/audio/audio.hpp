#pragma once

#include <memory>

#include "engine/audio/audio_backend.hpp"

namespace Platform {

class HeadlessAudioBackend;

// The current engine's audio: global volume 0..1 (values outside are clamped) and the backend.
class Audio {
  public:
    static float GlobalVolume();
    static void SetGlobalVolume(float volume);
    static AudioBackend& Backend();
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The headless recorder when that is the backend, else nullptr.
    static HeadlessAudioBackend* Headless();
};

}  // namespace Platform
