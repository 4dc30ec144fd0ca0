#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "net/connection_sink.hpp"

namespace Net {

// Reuses the buffers of notification frames. A frame whose every receiver has let go of it is
// only held here, and its string (with its capacity) serves the next notification, so a busy
// server stops allocating one string and one shared block per notification.
// Used by the one thread of the core that owns it; its frames may be read and let go elsewhere.
class FramePool {
  public:
    // An empty string to write a frame into; hand it on as a Frame once written.
    std::shared_ptr<std::string> Take();

  private:
    static constexpr std::size_t kMaxFrames = 4096;
    static constexpr std::size_t kMaxKeptBytes = 4 * 1024;
    static constexpr std::size_t kProbes = 4;

    std::vector<std::shared_ptr<std::string>> _frames;
    std::size_t _next = 0;
};

}  // namespace Net
