#include "app/stop_signals.hpp"

#include <pthread.h>

#include <ctime>

namespace App {

StopSignals::StopSignals() {
    sigemptyset(&_signals);
    sigaddset(&_signals, SIGINT);
    sigaddset(&_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &_signals, &_previous);
}

StopSignals::~StopSignals() {
    {
        std::lock_guard lock(_mutex);
        _done = true;
    }
    _wake.notify_all();
    if (_watcher.joinable())
        _watcher.join();
    pthread_sigmask(SIG_SETMASK, &_previous, nullptr);
}

void StopSignals::Watch(std::function<void(int)> onSignal) {
    if (_watcher.joinable())
        return;
    _watcher = std::thread([this, onSignal = std::move(onSignal)] {
        const timespec tick{0, 100'000'000};
        while (!_done) {
            const int signal = sigtimedwait(&_signals, nullptr, &tick);
            if (signal <= 0)
                continue;
            _received = signal;
            onSignal(signal);
            pthread_sigmask(SIG_UNBLOCK, &_signals, nullptr);
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _done.load(); });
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
