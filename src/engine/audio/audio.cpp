/*
 * Forwards the static audio calls to the AudioListener held by the current engine, so volume and
 * backend belong to that engine.
 */
#include "engine/audio/audio.hpp"

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/headless_audio_backend.hpp"
#include "engine/engine.hpp"

namespace Platform {

namespace {
AudioListener& Listener() {
    return Engine::Current().Statics<AudioListener>();
}
}  // namespace

float Audio::GlobalVolume() {
    return Listener().GlobalVolume();
}
void Audio::SetGlobalVolume(float volume) {
    Listener().SetGlobalVolume(volume);
}
AudioBackend& Audio::Backend() {
    return Listener().Backend();
}
void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    Listener().SetBackend(std::move(backend));
}
HeadlessAudioBackend* Audio::Headless() {
    // The cast checks the backend's real type at run time and gives null for any other kind.
    return dynamic_cast<HeadlessAudioBackend*>(&Listener().Backend());
}

}  // namespace Platform
