/*
 * Turns a component's play and stop requests into numbered voices on the engine's audio backend.
 * Whether a sound is still playing is worked out from engine time and clip length, without asking
 * the backend.
 */
#include "engine/audio/audio_source.hpp"

#include <cmath>

#include "engine/audio/audio_listener.hpp"
#include "engine/engine.hpp"
#include "engine/math.hpp"
#include "engine/time.hpp"

namespace Platform {

void AudioSource::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0 : Clamp01(volume);
    if (IsPlaying())
        GetEngine().Statics<AudioListener>().Backend().SetVolume(_voice, _volume);
}

void AudioSource::Play() {
    if (!_clip || !IsActiveAndEnabled())
        return;
    Stop();
    AudioListener& listener = GetEngine().Statics<AudioListener>();
    _voice = listener.NextVoice();
    _startedAt = Time::SinceStart();
    listener.Backend().Play(_voice, *_clip, _volume, _loop);
}

void AudioSource::Stop() {
    if (_voice == 0)
        return;
    int voice = _voice;
    _voice = 0;
    GetEngine().Statics<AudioListener>().Backend().Stop(voice);
}

bool AudioSource::IsPlaying() const {
    if (_voice == 0 || !_clip)
        return false;
    // A 2 s clip started at 10 counts as playing until just before 12. _voice stays set
    // afterwards, so a later Stop still reaches the backend.
    return _loop || Time::SinceStart() < _startedAt + _clip->length;
}

void AudioSource::OnActivate() {
    if (_playOnActivate)
        Play();
}

void AudioSource::OnDeactivate() {
    Stop();
}

}  // namespace Platform
