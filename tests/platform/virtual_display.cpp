/*
 * Starts one Xvfb child before the program's tests run, points DISPLAY at it and stops it when
 * they are over. The environment registers itself during static initialisation, and its SetUp
 * leaves the outcome in g_problem. Problem() hands that string to the fixtures, which skip unless
 * it is empty.
 */
#include "platform/virtual_display.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace Platform::Testing {
namespace {

std::string g_problem = "the virtual display was not started";

class XvfbEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string reason = Start();
        if (reason.empty()) {
            g_problem.clear();
            return;
        }
        const char* display = std::getenv("DISPLAY");
        g_problem = display != nullptr && *display != '\0' ? "" : reason;
    }

    void TearDown() override {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }

  private:
    std::string Start() {
        int fds[2];
        if (pipe(fds) != 0)
            return "cannot make a pipe for Xvfb";
        _pid = fork();
        if (_pid < 0)
            return "cannot start Xvfb";
        if (_pid == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_RDWR);
            dup2(null, 1);
            dup2(null, 2);
            // The write end survives exec because pipe() sets no close-on-exec flag, so Xvfb can
            // be given its number as text.
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x900x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            // Reached only if exec fails; _exit skips the exit handlers and stdio buffers copied
            // from the parent.
            _exit(127);
        }
        // The parent must drop its copy of the write end, or a child that dies early would never
        // show as end of file and the poll below would wait its full 10 seconds.
        close(fds[1]);
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
            // Already reaped, so TearDown must not signal this pid again.
            _pid = -1;
            return "Xvfb did not start (is the xvfb package installed? run scripts/setup)";
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return "";
    }

    pid_t _pid = -1;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

}  // namespace

const std::string& VirtualDisplay::Problem() {
    return g_problem;
}

}  // namespace Platform::Testing

// X11, fontconfig and the sound libraries keep caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libX11\nleak:libfontconfig\nleak:libdbus\nleak:libasound\nleak:libSDL2\n"
           "leak:libxcb\nleak:libfreetype\nleak:libpulse\n";
}
