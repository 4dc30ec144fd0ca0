/*
 * Plays the engine's voices on SDL_mixer channels. Open picks the real device, then SDL's dummy
 * one, then a backend without SDL audio. Sounds are loaded once by name and stay cached until the
 * destructor. A voice is the caller's number and a channel is the mixer's; Play ties them
 * together, and Stop and the volume calls go through that tie. The volume heard is the voice's own
 * times the global one, so both are remembered.
 */
#include "platform/sdl/mixer_audio_backend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/headless_audio_backend.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "platform/sdl/sdl_library.hpp"

namespace Platform::Sdl {

namespace {

constexpr int kChannels = 32;
constexpr int kFrequency = 44100;

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) == 0)
        return true;
    // Undoes the init above, so that a second attempt starts the audio subsystem afresh and reads
    // the driver variable again.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

std::unique_ptr<AudioBackend> MixerAudioBackend::Open(std::filesystem::path soundDirectory) {
    bool silent = false;
    if (!OpenDevice()) {
        // Copied now, because the second attempt may overwrite SDL's error text.
        std::string reason = SDL_GetError();
        // No sound card (CI, a virtual display): play into SDL's dummy device instead.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!OpenDevice()) {
            Log::Warning("no audio (" + reason + "); running silent");
            return std::make_unique<HeadlessAudioBackend>();
        }
        Log::Info("no audio device (" + reason + "); sounds play silently");
        silent = true;
    }
    // When all 32 channels are playing, Play finds none free and drops the new sound.
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<AudioBackend>(new MixerAudioBackend(std::move(soundDirectory), silent));
}

MixerAudioBackend::MixerAudioBackend(std::filesystem::path soundDirectory, bool silent)
    : _directory(std::move(soundDirectory)), _silent(silent) {}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops before the chunks are freed, and the chunks are freed before the mixer
    // closes.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : _chunks) {
        if (chunk != nullptr)
            Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SdlLibrary::QuitWhenUnused();
}

Mix_Chunk* MixerAudioBackend::Chunk(const std::string& name) {
    auto found = _chunks.find(name);
    if (found != _chunks.end())
        return found->second;
    Mix_Chunk* chunk = nullptr;
    // A name is a plain file name in our directory, never a path.
    if (!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..") {
        for (const char* extension : {".ogg", ".wav"}) {
            std::filesystem::path file = _directory / (name + extension);
            if (std::filesystem::exists(file)) {
                chunk = Mix_LoadWAV(file.c_str());
                if (chunk == nullptr)
                    Log::Warning("cannot load sound " + file.string() + ": " + Mix_GetError());
                // The first file found decides: .ogg goes before .wav, and an .ogg that fails to
                // load is not replaced by the .wav.
                break;
            }
        }
    }
    if (chunk == nullptr)
        Log::Warning("missing sound \"" + name + "\" in " + _directory.string());
    // A failure is cached as nullptr too, so a missing sound is looked for and logged once.
    _chunks.emplace(name, chunk);
    return chunk;
}

AudioClipRef MixerAudioBackend::LoadClip(const std::string& name) {
    Mix_Chunk* chunk = Chunk(name);
    if (chunk == nullptr)
        return nullptr;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Mix_LoadWAV converts to the device's format, so the length follows from the device's byte
    // rate. At 44100 Hz, 2 channels and 16 bits that is 176400 bytes a second, and a chunk of
    // 352800 bytes lasts 2 seconds.
    float bytesPerSecond = static_cast<float>(frequency) * static_cast<float>(channels) *
                           static_cast<float>(SDL_AUDIO_BITSIZE(format) / 8);
    float length = bytesPerSecond > 0 ? static_cast<float>(chunk->alen) / bytesPerSecond : 0;
    return std::make_shared<AudioClip>(AudioClip{name, length});
}

// Gives -1 for an unknown voice. A voice whose sound has ended keeps its channel until Stop or
// until the channel is reused, so a valid channel does not prove that it is still sounding.
int MixerAudioBackend::ChannelOf(int voice) const {
    auto found = _channels.find(voice);
    return found == _channels.end() ? -1 : found->second;
}

// A voice at 0.5 under a global 0.5 gives 0.25 * 128 = 32 for the mixer.
void MixerAudioBackend::ApplyVolume(int channel, float volume) const {
    Mix_Volume(channel, static_cast<int>(std::lround(Clamp01(volume * _global) * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::Play(int voice, const AudioClip& clip, float volume, bool loop) {
    // A voice holds one channel at most, so its earlier sound is cut first, even if the new clip
    // turns out to be missing.
    Stop(voice);
    Mix_Chunk* chunk = Chunk(clip.name);
    if (chunk == nullptr)
        return;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0)
        return;  // every channel busy: this sound is dropped
    // A channel that finished earlier may still be remembered for another voice.
    std::erase_if(_channels, [channel](const auto& entry) { return entry.second == channel; });
    _channels[voice] = channel;
    _volumes[voice] = volume;
    ApplyVolume(channel, volume);
}

void MixerAudioBackend::Stop(int voice) {
    int channel = ChannelOf(voice);
    if (channel >= 0)
        Mix_HaltChannel(channel);
    _channels.erase(voice);
    _volumes.erase(voice);
}

void MixerAudioBackend::SetVolume(int voice, float volume) {
    int channel = ChannelOf(voice);
    if (channel < 0)
        return;
    _volumes[voice] = volume;
    ApplyVolume(channel, volume);
}

void MixerAudioBackend::SetGlobalVolume(float volume) {
    _global = Clamp01(volume);
    // Play stores a volume with each channel, so the lookup finds the voice's own level and the
    // global one can go down and up again without loss.
    for (auto& [voice, channel] : _channels)
        ApplyVolume(channel, _volumes[voice]);
}

}  // namespace Platform::Sdl
