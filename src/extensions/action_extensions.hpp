#pragma once

#include <utility>

namespace Extensions {

class ActionExtensions {
  public:
    // Runs the handler if it is set (a std::function, a function pointer); unset does nothing.
    template <class F, class... Args>
    static void SafeInvoke(const F& handler, Args&&... args) {
        if (handler)
            handler(std::forward<Args>(args)...);
    }
};

}  // namespace Extensions
