/*
 * Runs a real redis-server as a child process. The constructor picks a port once and starts the
 * server on it; Kill and Start can then alternate on that same port. Start forks and polls the
 * port until a connection succeeds, the child exits or time runs out. A positive _pid means a
 * child is still to be reaped, and both Start and Kill decide by it.
 */
#include "net/ws/redis_process.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

const char* const kProgram = "/usr/bin/redis-server";

std::uint16_t FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    std::uint16_t port = 0;
    // The address still has port 0, so bind lets the kernel choose an unused port and getsockname
    // reads it back.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

bool Answers(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A completed connect only shows that something listens on the port; no Redis command is sent.
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

}  // namespace

bool RedisProcess::Installed() {
    return std::filesystem::exists(kProgram);
}

RedisProcess::RedisProcess() {
    if (Installed()) {
        _port = FreePort();
        if (!Start()) {
            _port = 0;
        }
    }
}

RedisProcess::~RedisProcess() {
    Kill();
}

bool RedisProcess::Start() {
    if (_pid > 0 || _port == 0) {
        return false;
    }
    std::vector<std::string> args = {
        kProgram,       "--port", std::to_string(_port), "--bind", "127.0.0.1",  "--save",  "",
        "--appendonly", "no",     "--daemonize",         "no",     "--loglevel", "warning", "--dir",
        "/tmp"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must stay unchanged until execv.
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    _pid = fork();
    if (_pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Answers(_port)) {
            return true;
        }
        // This call reaps a child that ended early, so _pid is cleared to keep Kill from
        // signalling that number later.
        if (waitpid(_pid, nullptr, WNOHANG) == _pid) {
            _pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void RedisProcess::Kill() {
    if (_pid > 0) {
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
        _pid = -1;
    }
}
