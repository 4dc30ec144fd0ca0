#pragma once

#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"

namespace Platform {
class AudioSource;
}

namespace UI {

// Background sound: plays the audio sources of its object one after another, each for its
// clip's length, from a random first one, for as long as the object is active.
class LoopSounds : public Platform::Component {
  public:
    // The sources in component order.
    const std::vector<Platform::Ref<Platform::AudioSource>>& Sources() const { return _audioArray; }

  protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

  private:
    Platform::Routine PlayInTurn();

    std::vector<Platform::Ref<Platform::AudioSource>> _audioArray;
};

}  // namespace UI
