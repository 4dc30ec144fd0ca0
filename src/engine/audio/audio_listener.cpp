/*
 * Keeps the volume and the backend in step, so a backend installed later starts at the volume
 * already set.
 */
#include "engine/audio/audio_listener.hpp"

#include <cmath>

#include "engine/audio/headless_audio_backend.hpp"
#include "engine/math.hpp"

namespace Platform {

AudioListener::AudioListener() : _backend(std::make_unique<HeadlessAudioBackend>()) {}

void AudioListener::SetGlobalVolume(float volume) {
    // NaN counts as silence; 1.5 is stored as 1.
    _volume = std::isnan(volume) ? 0 : Clamp01(volume);
    _backend->SetGlobalVolume(_volume);
}

void AudioListener::SetBackend(std::unique_ptr<AudioBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>();
    _backend->SetGlobalVolume(_volume);
}

}  // namespace Platform
