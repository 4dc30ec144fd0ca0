#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

// A redis-server of its own on a free loopback port, nothing written to disk. Stop and Start
// again keep the port, so that clients of it see Redis go and come back (empty).
class RedisProcess {
  public:
    RedisProcess();
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    // False when there is no redis-server on this machine.
    static bool Installed();
    // 0 when it did not come up.
    std::uint16_t Port() const { return _port; }
    std::string Url() const { return "redis://127.0.0.1:" + std::to_string(_port); }
    // SIGKILL, as in a crash.
    void Kill();
    // On the same port; false when it did not come up.
    bool Start();

  private:
    pid_t _pid = -1;
    std::uint16_t _port = 0;
};
