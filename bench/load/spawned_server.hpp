#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Load {

// A cardroom-server child on a free loopback port; its log is drained so it never blocks.
class SpawnedServer {
  public:
    SpawnedServer(const std::string& program, std::vector<std::string> args);
    ~SpawnedServer();

    std::uint16_t Port() const { return _port; }
    pid_t Pid() const { return _pid; }
    std::string LogTail();
    void Stop();

  private:
    pid_t _pid = -1;
    int _stderr = -1;
    std::uint16_t _port = 0;
    std::mutex _mutex;
    std::condition_variable _portKnown;
    bool _ended = false;
    std::string _tail;
    std::thread _reader;
};

// Resident memory of a process in MiB (0 when unknown).
double ResidentMegabytes(pid_t pid);
// The largest resident size the process had so far (VmHWM).
double PeakResidentMegabytes(pid_t pid);

// CPU seconds a process has used so far, in user space and in the kernel.
struct CpuSeconds {
    double user = 0;
    double system = 0;
};
CpuSeconds ProcessCpuSeconds(pid_t pid);

}  // namespace Load
