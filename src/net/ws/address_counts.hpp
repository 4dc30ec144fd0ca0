#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Net {

// Sockets per peer address, shared by the loops of one server so that an address's limit
// holds for the whole server.
class AddressCounts {
  public:
    enum class Admission { Serve, Refuse, Drop };

    // What becomes of one more socket from the address; counts it unless dropped. Up to the
    // limit they are served; up to twice the limit they are upgraded only to be told why they
    // are refused; beyond that they are closed at once. 0: no limit.
    Admission Admit(const std::string& address, std::size_t limit);
    void Release(const std::string& address);
    void Clear();

  private:
    std::mutex _mutex;
    std::unordered_map<std::string, std::size_t> _counts;
};

}  // namespace Net
