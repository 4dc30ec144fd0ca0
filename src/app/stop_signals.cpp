#include "app/stop_signals.hpp"

#include <pthread.h>

#include <ctime>

namespace App {

StopSignals::StopSignals() {
    sigemptyset(&_signals);
    sigaddset(&_signals, SIGINT);
    sigaddset(&_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &_signals, nullptr);
}

StopSignals::~StopSignals() {
    _done = true;
    if (_watcher.joinable())
        _watcher.join();
    // The signals stay blocked: the program is ending, and a late copy of the one that ended it
    // must not kill it on the way out.
}

void StopSignals::Watch(std::function<void(int)> onSignal) {
    if (_watcher.joinable())
        return;
    _watcher = std::thread([this, onSignal = std::move(onSignal)] {
        const timespec tick{0, 100'000'000};
        // Later ones are taken too and dropped: senders such as timeout(1) signal the process
        // and then its whole group, so one request often arrives twice.
        while (!_done) {
            const int signal = sigtimedwait(&_signals, nullptr, &tick);
            if (signal > 0 && _received == 0) {
                _received = signal;
                onSignal(signal);
            }
        }
    });
}

const char* StopSignals::Name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            return "a signal";
    }
}

}  // namespace App
