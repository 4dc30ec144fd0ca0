#pragma once

namespace Platform {

// The per-frame moments of a component are opt-in: a component that wants one derives from its
// handler beside Component, so idle components cost nothing per frame and an override cannot
// lose its listing.
//
//   class Spinner : public Platform::Component, public Platform::FrameHandler {
//     protected:
//       void OnFrame() override;
//   };
class FixedTickHandler {
  public:
    virtual ~FixedTickHandler() = default;
    // At each fixed-rate tick (0.02 s of engine time).
    virtual void OnFixedTick() = 0;
};

class FrameHandler {
  public:
    virtual ~FrameHandler() = default;
    // Every frame while active and enabled.
    virtual void OnFrame() = 0;
};

class AfterFrameHandler {
  public:
    virtual ~AfterFrameHandler() = default;
    // Every frame, after every component's OnFrame and the frame's routines.
    virtual void OnAfterFrame() = 0;
};

}  // namespace Platform
