#pragma once

#include <memory>
#include <string>

namespace Platform {

// A sound by name, with its length in seconds. The backend finds the samples by name.
struct AudioClip {
    std::string name;
    float length = 0;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace Platform
