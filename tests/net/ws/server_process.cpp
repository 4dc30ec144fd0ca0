/*
 * Runs the server as a child whose stderr goes into a pipe, which a reader thread drains into
 * _log. The constructor returns once the log names the port, the pipe ends or ten seconds pass.
 * _mutex guards _log and _eof, and _changed wakes whoever waits for new text. Stop, Kill, Wait and
 * the destructor all finish through End, which reaps the child before it joins the reader.
 */
#include "net/ws/server_process.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

ServerProcess::ServerProcess(std::vector<std::string> extraArgs) {
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    // Stop() ends it at once unless the test asks for a drain.
    std::vector<std::string> args = {CARDROOM_SERVER_PROGRAM, "--listen", "127.0.0.1:0",
                                     "--drain-seconds", "0"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    _pid = fork();
    if (_pid == 0) {
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent must drop its write end, or the reader would never see end of file after the
    // child exits.
    close(fds[1]);
    _stderr = fds[0];
    _reader = std::thread([this] {
        char chunk[4096];
        for (;;) {
            const ssize_t n = read(_stderr, chunk, sizeof chunk);
            // Locked only after read returns, so a silent server does not block Log or WaitForLog.
            std::lock_guard lock(_mutex);
            if (n <= 0) {
                _eof = true;
                _changed.notify_all();
                return;
            }
            _log.append(chunk, static_cast<std::size_t>(n));
            _changed.notify_all();
        }
    });
    std::unique_lock lock(_mutex);
    const std::string marker = "listening on 127.0.0.1:";
    _changed.wait_for(lock, std::chrono::seconds(10),
                      [&] { return _eof || _log.find(marker) != std::string::npos; });
    const auto at = _log.find(marker);
    if (at != std::string::npos) {
        _port = static_cast<std::uint16_t>(std::stoi(_log.substr(at + marker.size())));
    }
}

ServerProcess::~ServerProcess() {
    Stop();
}

bool ServerProcess::Running() {
    return _pid > 0 && waitpid(_pid, nullptr, WNOHANG) == 0;
}

int ServerProcess::Stop() {
    return End(SIGTERM);
}

int ServerProcess::Kill() {
    return End(SIGKILL);
}

void ServerProcess::Signal(int signal) {
    if (_pid > 0) {
        kill(_pid, signal);
    }
}

int ServerProcess::Wait() {
    return End(0);
}

// Signal 0 means just wait. The result stays -1 when a signal ended the child or when there is
// none left, as on a second call.
int ServerProcess::End(int signal) {
    int result = -1;
    if (_pid > 0) {
        if (signal != 0) {
            kill(_pid, signal);
        }
        int status = 0;
        if (waitpid(_pid, &status, 0) == _pid && WIFEXITED(status)) {
            result = WEXITSTATUS(status);
        }
        _pid = -1;
    }
    // The reader leaves its loop at end of file; the descriptor is closed after the join because
    // the thread reads from it until then.
    if (_reader.joinable()) {
        _reader.join();
        close(_stderr);
    }
    return result;
}

std::string ServerProcess::Log() {
    std::lock_guard lock(_mutex);
    return _log;
}

bool ServerProcess::WaitForLog(const std::string& text, std::chrono::milliseconds timeout,
                               std::size_t times) {
    auto count = [&] {
        std::size_t found = 0;
        // The search moves on by one character, so overlapping matches count: "aa" is found twice
        // in "aaa".
        for (auto at = _log.find(text); at != std::string::npos; at = _log.find(text, at + 1)) {
            ++found;
        }
        return found;
    };
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] { return count() >= times; });
}
