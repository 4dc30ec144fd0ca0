#pragma once

#include <string>

namespace Platform::Testing {

// The window tests' display: a private Xvfb started once per test program (Xvfb picks a free
// display number), or the caller's DISPLAY when Xvfb is not installed. Sound goes to SDL's
// dummy device.
class VirtualDisplay {
  public:
    // Empty when a display is there; otherwise why the window tests are skipped.
    static const std::string& Problem();
};

}  // namespace Platform::Testing
