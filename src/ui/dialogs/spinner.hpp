#pragma once

#include "engine/component.hpp"
#include "engine/object.hpp"

namespace Platform {
class Image;
}

namespace UI {
inline namespace Dialogs {

// Sweeps the radial fill of the image on its object round and round, one turn per Time seconds.
class Spinner : public Platform::Component, public Platform::FrameHandler {
  public:
    float Time = 1;

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    Platform::Ref<Platform::Image> _spinner;
};

}  // namespace Dialogs
}  // namespace UI
