#pragma once

#include <stdexcept>
#include <string>

namespace Platform::Sdl {

// No window can be opened: no display server, or SDL's video could not start. The message is
// meant for the user ("no display; run with --headless", then SDL's reason).
class DisplayUnavailable : public std::runtime_error {
  public:
    explicit DisplayUnavailable(const std::string& reason)
        : std::runtime_error("no display; run with --headless (" + reason + ")") {}
};

}  // namespace Platform::Sdl
