#pragma once

// Runs the cardroom program as a user would: a child process with its own settings directory,
// on a private virtual display (or none), with SDL's silent sound device.

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace CardroomTest {

struct Run {
    int exitCode = -1;
    std::string output;  // stdout and stderr

    bool Says(const std::string& text) const { return output.find(text) != std::string::npos; }
    int Count(const std::string& text) const;
};

// A private Xvfb, started on first use and stopped at exit. Empty when none could start.
const std::string& Display();

// A fresh directory under the test's temporary directory.
std::filesystem::path FreshDirectory(const std::string& name);

// A fresh settings directory (XDG_CONFIG_HOME) holding `settings`, the members of the JSON
// object, if any.
std::filesystem::path ConfigWith(const std::string& settings);

// <build>/bin/cardroom.
std::filesystem::path ProgramPath();

// Why a window test cannot run here (no program built, no virtual display), or empty.
std::string WindowMissing();

struct Options {
    bool display = true;               // run with the virtual display, else with none
    std::filesystem::path configHome;  // XDG_CONFIG_HOME; a fresh one when empty
    int timeoutSeconds = 60;
    // A signal after timeoutSeconds is the expected end: the exit code is the program's own.
    bool terminate = false;
    std::string signal = "TERM";  // the one sent at the timeout ("INT", "TERM")
    // Adds --verbose: the state lines the tests read are [debug] lines, off by default.
    bool verbose = true;
};

Run Cardroom(const std::string& args, const Options& options = {});

// Held while two windows play online: such runs take turns, since a guest that starts slowly
// beside other busy windows joins a game that is already under way. Test programs run in
// parallel, so the turns are kept with a lock file.
class OnlineWindowsTurn {
  public:
    OnlineWindowsTurn();
    ~OnlineWindowsTurn();
    OnlineWindowsTurn(const OnlineWindowsTurn&) = delete;
    OnlineWindowsTurn& operator=(const OnlineWindowsTurn&) = delete;

  private:
    int _fd = -1;
};

// A loopback port nothing listened on a moment ago, never the same one twice in a test
// program, so that runs in parallel each host their own room server.
unsigned short FreePort();

// Whether something accepts connections on 127.0.0.1:port.
bool PortAccepts(unsigned short port);

// Polls for a condition that another process brings about; false once `seconds` pass.
template <class Condition>
bool WaitFor(Condition condition, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);

}  // namespace CardroomTest
