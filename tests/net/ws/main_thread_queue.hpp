#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "net/client_transport.hpp"

// Stands in for the engine's main thread: transports post into it, the test pumps it.
class MainThreadQueue {
  public:
    Net::Dispatcher Dispatcher() {
        return [this](std::function<void()> task) {
            std::lock_guard lock(_mutex);
            _tasks.push_back(std::move(task));
            _changed.notify_all();
        };
    }

    // Runs posted tasks until done() holds; false if it still does not after the timeout
    // (a safety net for a hung socket, not a pacing device).
    bool RunUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            std::function<void()> task;
            {
                std::unique_lock lock(_mutex);
                if (!_changed.wait_until(lock, deadline, [&] { return !_tasks.empty(); })) {
                    return done();
                }
                task = std::move(_tasks.front());
                _tasks.pop_front();
            }
            task();
        }
        return true;
    }

  private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::function<void()>> _tasks;
};
