#include "net/frame_pool.hpp"

#include <atomic>

namespace Net {

std::shared_ptr<std::string> FramePool::Take() {
    // Frames go out in the order they were made, so the oldest are the likeliest to be free.
    for (std::size_t probe = 0; probe < kProbes && probe < _frames.size(); ++probe) {
        std::shared_ptr<std::string>& frame = _frames[_next];
        _next = (_next + 1) % _frames.size();
        if (frame.use_count() == 1) {
            // The last receiver may have let go on another loop's thread: see its reads done.
            std::atomic_thread_fence(std::memory_order_acquire);
            if (frame->capacity() > kMaxKeptBytes) {
                // One huge write must not pin its size in every slot it passes through.
                frame = std::make_shared<std::string>();
            }
            frame->clear();
            return frame;
        }
    }
    auto frame = std::make_shared<std::string>();
    if (_frames.size() < kMaxFrames) {
        _frames.insert(_frames.begin() + static_cast<std::ptrdiff_t>(_next), frame);
        _next = (_next + 1) % _frames.size();
    }
    return frame;
}

}  // namespace Net
