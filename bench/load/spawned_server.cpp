/*
 * Runs a server as a child process, follows its output through a pipe, and reads a process's
 * memory and CPU use from /proc. The constructor forks, then a reader thread drains the pipe into
 * a bounded tail, looks for the ready marker and wakes waiters through a condition variable. The
 * constructor returns once the port is known, the output has ended or ten seconds have passed, so
 * a port of 0 means the server was not seen to come up.
 */
#include "load/spawned_server.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace Load {

SpawnedServer::SpawnedServer(const std::string& program, std::vector<std::string> args,
                             ServerReady ready) {
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    args.insert(args.begin(), program);
    // The pointers lead into the strings of `args`, which must stay unchanged until the exec.
    // Building the list before the fork spares the child any allocation.
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    _pid = fork();
    if (_pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        execvp(argv[0], argv.data());
        // Reached only when the exec failed; _exit skips the exit handlers and stdio buffers
        // copied from the parent.
        _exit(127);
    }
    // While the parent held this end open, the reader would not see the output end when the child
    // exits.
    close(fds[1]);
    _stderr = fds[0];

    _reader = std::thread([this, ready] {
        bool found = false;
        char chunk[8192];
        for (;;) {
            const ssize_t n = read(_stderr, chunk, sizeof chunk);
            // Taken after the blocking read, so a silent child does not hold up the other users of
            // the lock.
            std::lock_guard lock(_mutex);
            if (n <= 0) {
                _ended = true;
                _outputChanged.notify_all();
                return;
            }
            _tail.append(chunk, static_cast<std::size_t>(n));
            if (!found) {
                const auto at = _tail.find(ready.marker);
                // A chunk may end inside the number, so the port is read only once the line's end
                // has arrived.
                if (at != std::string::npos && _tail.find('\n', at) != std::string::npos) {
                    _port = ready.knownPort != 0 ? ready.knownPort
                                                 : static_cast<std::uint16_t>(std::stoi(
                                                       _tail.substr(at + ready.marker.size())));
                    found = true;
                }
            }
            _outputChanged.notify_all();
            // Past 64 KiB only the last 16 KiB stay, so WaitFor cannot find older text.
            if (_tail.size() > 64 * 1024) {
                _tail.erase(0, _tail.size() - 16 * 1024);
            }
        }
    });
    std::unique_lock lock(_mutex);
    _outputChanged.wait_for(lock, std::chrono::seconds(10), [&] { return _port != 0 || _ended; });
}

bool SpawnedServer::WaitFor(const std::string& text, double seconds) {
    std::unique_lock lock(_mutex);
    // Text already in the tail counts at once, but after the output has ended the result is false
    // even if the text is there.
    return _outputChanged.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
        return _tail.find(text) != std::string::npos || _ended;
    }) && !_ended;
}

SpawnedServer::~SpawnedServer() {
    Stop();
}

std::string SpawnedServer::LogTail() {
    std::lock_guard lock(_mutex);
    return _tail;
}

void SpawnedServer::Stop() {
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
        _pid = -1;
    }
    // The child's end closes the pipe and lets the reader finish; the descriptor is closed only
    // after the reader has stopped using it.
    if (_reader.joinable()) {
        _reader.join();
        close(_stderr);
    }
}

namespace {

double StatusMegabytes(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field)) {
            // The kernel gives kB, so 204800 becomes 200 MiB.
            return std::stod(line.substr(field.size())) / 1024.0;
        }
    }
    return 0;
}

}  // namespace

double ResidentMegabytes(pid_t pid) {
    return StatusMegabytes(pid, "VmRSS:");
}

double PeakResidentMegabytes(pid_t pid) {
    return StatusMegabytes(pid, "VmHWM:");
}

CpuSeconds ProcessCpuSeconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(file, text);
    // The fields after the command's name, which ends at the last ')'.
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return {};
    }
    // Skipping the parenthesis and the space makes the first field read number 3. Fields 14 and 15
    // are user and kernel time in clock ticks: 250 ticks at 100 per second are 2.5 seconds.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double user = 0;
    double system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) {
            user = std::stod(field);
        } else if (i == 15) {
            system = std::stod(field);
        }
    }
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    return {user / tick, system / tick};
}

}  // namespace Load
