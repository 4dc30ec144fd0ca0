#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Runs a cardroom-server on a free loopback port and collects what it logs. It does not drain
// on SIGTERM unless extraArgs give "--drain-seconds".
class ServerProcess {
  public:
    explicit ServerProcess(std::vector<std::string> extraArgs = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // 0 when the server did not come up.
    std::uint16_t Port() const { return _port; }
    bool Running();
    // SIGTERM, then the exit status (-1 if it did not exit normally).
    int Stop();
    // SIGKILL: no shutdown at all, as in a crash.
    int Kill();
    // Sends a signal and returns at once.
    void Signal(int signal);
    // Waits for the process to end by itself; its exit status (-1 if it did not exit normally).
    int Wait();
    std::string Log();
    // Waits until the log holds `text` at least `times` times.
    bool WaitForLog(const std::string& text, std::chrono::milliseconds timeout,
                    std::size_t times = 1);

  private:
    int End(int signal);

    pid_t _pid = -1;
    int _stderr = -1;
    std::uint16_t _port = 0;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::string _log;
    bool _eof = false;
    std::thread _reader;
};
