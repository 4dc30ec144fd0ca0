/*
 * Keeps one count per address under a mutex.
 */
#include "net/ws/address_counts.hpp"

namespace Net {

AddressCounts::Admission AddressCounts::Admit(const std::string& address, std::size_t limit) {
    std::lock_guard lock(_mutex);
    std::size_t& count = _counts[address];
    // With a limit of 3, sockets 1 to 3 are served, 4 to 6 refused but counted, and a seventh is
    // dropped uncounted, so it needs no Release.
    if (limit > 0 && count >= 2 * limit) {
        return Admission::Drop;
    }
    ++count;
    return limit > 0 && count > limit ? Admission::Refuse : Admission::Serve;
}

void AddressCounts::Release(const std::string& address) {
    std::lock_guard lock(_mutex);
    if (auto count = _counts.find(address); count != _counts.end() && --count->second == 0) {
        _counts.erase(count);
    }
}

void AddressCounts::Clear() {
    std::lock_guard lock(_mutex);
    _counts.clear();
}

}  // namespace Net
