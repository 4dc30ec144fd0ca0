/*
 * Fills strings from the kernel's random generator and writes bytes as hex digits.
 */
#include "net/secure_random.hpp"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

namespace Net {

std::string SecureRandom::Bytes(std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t filled = 0;
    while (filled < count) {
        // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop
        // goes on from what is filled.
        const ssize_t got = getrandom(bytes.data() + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
    return bytes;
}

std::string SecureRandom::Hex(std::size_t count) {
    return ToHex(Bytes(count));
}

std::string ToHex(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        // Without the cast a byte over 127 could be negative and index outside the digits; 0xAF
        // gives 10 and 15, so "af".
        const auto value = static_cast<unsigned char>(byte);
        text.push_back(digits[value >> 4]);
        text.push_back(digits[value & 0xF]);
    }
    return text;
}

}  // namespace Net
