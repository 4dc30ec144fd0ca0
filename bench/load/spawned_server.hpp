#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Load {

// What tells that a child server is up: by default our servers' "listening on
// 127.0.0.1:PORT" line, which gives the port; otherwise `marker` alone, the port being known.
struct ServerReady {
    std::string marker = "listening on 127.0.0.1:";
    std::uint16_t knownPort = 0;
};

// A server child on a loopback port; its output is drained so it never blocks.
class SpawnedServer {
  public:
    // The program is looked up in PATH when it has no slash.
    SpawnedServer(const std::string& program, std::vector<std::string> args,
                  ServerReady ready = ServerReady());
    ~SpawnedServer();

    std::uint16_t Port() const { return _port; }
    pid_t Pid() const { return _pid; }
    std::string LogTail();
    // Waits up to `seconds` for `text` in the output.
    bool WaitFor(const std::string& text, double seconds);
    void Stop();

  private:
    pid_t _pid = -1;
    int _stderr = -1;
    std::uint16_t _port = 0;
    std::mutex _mutex;
    std::condition_variable _outputChanged;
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
