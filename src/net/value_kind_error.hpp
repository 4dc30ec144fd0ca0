#pragma once

#include <stdexcept>
#include <string>

namespace Net {

// Reading a property as a kind it does not hold.
class ValueKindError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace Net
