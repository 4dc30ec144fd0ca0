#pragma once

#include "engine/audio/audio_clip.hpp"
#include "engine/component.hpp"

namespace Platform {

// Plays one clip at a time. A sound counts as playing from Play until its clip's length has
// passed in engine time (forever when looping), or until Stop or deactivation.
class AudioSource : public Component {
  public:
    const AudioClipRef& Clip() const { return _clip; }
    void SetClip(AudioClipRef clip) { _clip = std::move(clip); }

    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool PlayOnActivate() const { return _playOnActivate; }
    void SetPlayOnActivate(bool on) { _playOnActivate = on; }

    // Starts the clip from its beginning (restarts it if playing). Needs an active source.
    void Play();
    void Stop();
    bool IsPlaying() const;

  protected:
    void OnActivate() override;
    void OnDeactivate() override;

  private:
    AudioClipRef _clip;
    bool _loop = false;
    float _volume = 1;
    bool _playOnActivate = false;
    int _voice = 0;  // 0: none
    double _startedAt = 0;
};

}  // namespace Platform
