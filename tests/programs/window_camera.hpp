#pragma once

// One window of the test program on the private virtual display, drawing whichever engine is
// current: for screens built in the test's own process (a resumed room, a dialog), read as a
// player sees them.

#include <memory>
#include <string>

#include "programs/screen_check.hpp"

namespace Platform::Sdl {
class UiRenderer;
class Window;
}  // namespace Platform::Sdl

namespace CardroomTest {

class Camera {
  public:
    static Camera& Get();
    // Why no picture can be taken here, or empty.
    const std::string& Problem() const { return _problem; }

    // The current engine's canvases drawn and saved, with what each draw call showed.
    Screen Take(const std::string& name);

  private:
    Camera();
    ~Camera();

    std::string _problem;
    std::unique_ptr<Platform::Sdl::Window> _window;
    std::unique_ptr<Platform::Sdl::UiRenderer> _renderer;
};

}  // namespace CardroomTest
