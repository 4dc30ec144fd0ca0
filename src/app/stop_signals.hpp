#pragma once

#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace App {

// SIGINT and SIGTERM as a request to close. Made before any other thread starts, it blocks them
// in the calling thread, so every thread started later leaves them to the watcher, which calls
// the handler on its own thread. After the first one, a second signal ends the process at once
// (the usual way out of a shutdown that hangs).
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
    sigset_t _previous;
    std::thread _watcher;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::atomic<bool> _done{false};
    std::atomic<int> _received{0};
};

}  // namespace App
