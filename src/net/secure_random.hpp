#pragma once

#include <cstddef>
#include <string>

namespace Net {

// Bytes from the kernel's cryptographic generator (getrandom), for what a stranger must not
// guess: reconnect tokens, their salts, generated room names, join codes.
class SecureRandom {
  public:
    // Throws std::system_error when the kernel gives nothing (never expected on Linux).
    static std::string Bytes(std::size_t count);
    // count random bytes as 2 * count lower-case hex digits.
    static std::string Hex(std::size_t count);
};

// Lower-case hex digits of a byte string.
std::string ToHex(const std::string& bytes);

}  // namespace Net
