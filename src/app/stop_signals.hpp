#pragma once

#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace App {

// SIGINT and SIGTERM as a request to close. Made before any other thread starts, it blocks them
// in the calling thread, so every thread started later leaves them to the watcher, which calls
// the handler on its own thread, for the first one only.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Starts the watcher; `onSignal` gets the signal's number, once.
    void Watch(std::function<void(int)> onSignal);
    // The signal received, or 0.
    int Received() const { return _received; }
    // "SIGINT", "SIGTERM".
    static const char* Name(int signal);

  private:
    sigset_t _signals;
    std::thread _watcher;
    std::atomic<bool> _done{false};
    std::atomic<int> _received{0};
};

}  // namespace App
