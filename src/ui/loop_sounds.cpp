#include "ui/loop_sounds.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/game_object.hpp"
#include "utils/g_random.hpp"

namespace UI {

void LoopSounds::OnCreate() {
    for (Platform::AudioSource* source : Owner().GetComponents<Platform::AudioSource>())
        _audioArray.emplace_back(source);
}

// Started on every activation, not only the first, so that the sound comes back with the
// screen that carries it.
void LoopSounds::OnActivate() {
    if (!_audioArray.empty())
        StartRoutine(PlayInTurn());
}

void LoopSounds::OnDeactivate() {
    for (const auto& source : _audioArray) {
        if (Platform::AudioSource* s = source.Get())
            s->Stop();
    }
}

Platform::Routine LoopSounds::PlayInTurn() {
    const auto count = static_cast<int32_t>(_audioArray.size());
    int32_t index = Utils::GRandom::Instance().Next(count);
    while (true) {
        float length = 0;
        if (Platform::AudioSource* source = _audioArray[static_cast<std::size_t>(index)].Get()) {
            source->Play();
            if (source->Clip())
                length = source->Clip()->length;
        }
        // A source without a clip (or a clip of no length) is passed over in one frame rather
        // than spinning within it.
        if (length > 0)
            co_await Platform::Wait::Seconds(length);
        else
            co_await Platform::Wait::NextFrame();
        index = (index + 1) % count;
    }
}

}  // namespace UI
