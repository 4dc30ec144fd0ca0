/*
 * Turns one run of the program into a shell command, reads its merged output to the end and
 * returns that with the exit code. Cardroom fetches the display, a settings directory and the
 * program path itself, and blocks until the child is gone. The X server, the list of directories
 * and the set of used ports are function-local statics, made on first use and shared by the whole
 * test process; the first two clean up after themselves at exit.
 */
#include "programs/cardroom_run.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

namespace CardroomTest {

namespace {

class Xvfb {
  public:
    Xvfb() { Start(); }
    ~Xvfb() {
        // _pid is -1 when pipe or fork failed, and kill(-1) would signal every process the user
        // may reach. waitpid reaps the server, so none is left behind.
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    const std::string& Name() const { return _display; }

  private:
    // Leaves _display empty on any failure, which callers read as "no display".
    void Start() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        _pid = fork();
        if (_pid < 0)
            return;
        if (_pid == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_RDWR);
            dup2(null, 1);
            dup2(null, 2);
            // The write end has no close-on-exec flag, so it survives execlp and Xvfb can be given
            // its number as text.
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            // Reached only when execlp fails. _exit skips the exit handlers and static destructors
            // copied from the test program, which belong to the parent.
            _exit(127);
        }
        // While the parent held its own copy of the write end, a dead child would not show as end
        // of file and the poll below would wait its full 10 seconds.
        close(fds[1]);
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        // The limit holds for each byte, not for the whole number. Reading "99" and a newline
        // gives ":99"; end of file at once leaves the name empty.
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty())
            _display = ":" + number;
    }

    pid_t _pid = -1;
    std::string _display;
};

}  // namespace

int Run::Count(const std::string& text) const {
    int count = 0;
    // Moving on by one character counts overlapping matches too: "aa" occurs twice in "aaa".
    for (auto at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
        ++count;
    return count;
}

const std::string& Display() {
    // Built once, even when threads ask together. A failed start is remembered as well and not
    // tried again.
    static Xvfb xvfb;
    return xvfb.Name();
}

namespace {

// Removes the directories handed out once the test program ends.
class Directories {
  public:
    ~Directories() {
        // With an error_code, remove_all reports failure without throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        for (const auto& path : _paths)
            std::filesystem::remove_all(path, ignored);
    }
    void Add(const std::filesystem::path& path) { _paths.push_back(path); }

  private:
    std::vector<std::filesystem::path> _paths;
};

}  // namespace

std::filesystem::path FreshDirectory(const std::string& name) {
    static Directories directories;
    static std::atomic<int> counter{0};
    // The process id separates test programs running in parallel, the counter separates calls
    // within one, as in "cardroom-test-4711-0-lobby".
    const auto path =
        std::filesystem::temp_directory_path() / ("cardroom-test-" + std::to_string(getpid()) +
                                                  "-" + std::to_string(counter++) + "-" + name);
    // Process ids come round again, so a directory left by a killed run may bear this name.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    directories.Add(path);
    return path;
}

std::filesystem::path ConfigWith(const std::string& settings) {
    const auto config = FreshDirectory("config");
    if (!settings.empty()) {
        std::filesystem::create_directories(config / "cardroom");
        WriteFile(config / "cardroom" / "settings.json", "{" + settings + "}");
    }
    return config;
}

std::filesystem::path ProgramPath() {
    // readlink adds no terminator, so the string is built from the returned length; a failure
    // gives an empty path.
    std::array<char, PATH_MAX> self{};
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
    std::filesystem::path exe(std::string(self.data(), n > 0 ? static_cast<size_t>(n) : 0));
    // The test program must lie one directory below the build root: <build>/tests/x loses two
    // parts and becomes <build>/bin/cardroom.
    return exe.parent_path().parent_path() / "bin" / "cardroom";
}

std::string WindowMissing() {
    // Checked first, so that no X server is started when there is nothing to run.
    if (!std::filesystem::exists(ProgramPath()))
        return "cardroom is not built at " + ProgramPath().string();
    if (Display().empty())
        return "no virtual display (is the xvfb package installed?)";
    return {};
}

Run Cardroom(const std::string& args, const Options& options) {
    const std::filesystem::path config =
        options.configHome.empty() ? FreshDirectory("config") : options.configHome;
    // env takes its -u options before the assignments.
    std::string command = options.display ? "env DISPLAY=" + Display()
                                          : std::string("env -u DISPLAY -u WAYLAND_DISPLAY");
    command += " SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + config.string();
    // Under the sanitizers, a driver the window loads leaves allocations that the leak checker
    // cannot name once it is unloaded; the headless runs keep the leak check for our own code.
    if (options.display)
        command += " ASAN_OPTIONS=detect_leaks=0";
    // Without terminate, a run that hits the limit reports 124; -k 5 kills a program that ignores
    // the signal for 5 seconds. The shell splits args at spaces, so paths inside them must hold no
    // spaces or shell characters.
    command += std::string(" timeout ") + (options.terminate ? "--preserve-status " : "") + "-s " +
               options.signal + " -k 5 " + std::to_string(options.timeoutSeconds) + " " +
               ProgramPath().string() + (options.verbose ? " --verbose " : " ") + args + " 2>&1";
    Run run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> buffer{};
    // The pipe is drained before pclose waits, since a child blocked on a full pipe could not
    // exit.
    while (size_t got = fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), got);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

namespace {

sockaddr_in Loopback(unsigned short port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// The port the system hands out for 127.0.0.1:0 (0 when it hands out none).
unsigned short SystemFreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    unsigned short port = 0;
    // Binding to port 0 makes the system choose; getsockname then tells which port it was, in
    // network byte order.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

}  // namespace

OnlineWindowsTurn::OnlineWindowsTurn() {
    const auto path = std::filesystem::temp_directory_path() / "cardroom-test-online-windows.lock";
    // The name carries no process id, so all test programs meet at one file. O_CLOEXEC keeps
    // children from inheriting the descriptor, which would hold the lock beyond the destructor.
    _fd = open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (_fd >= 0)
        flock(_fd, LOCK_EX);
}

OnlineWindowsTurn::~OnlineWindowsTurn() {
    if (_fd >= 0)
        close(_fd);  // releases the lock
}

unsigned short FreePort() {
    static std::mutex mutex;
    static std::set<unsigned short> given;
    std::lock_guard lock(mutex);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const unsigned short port = SystemFreePort();
        // insert reports false for a port given out before, which costs one of the 100 attempts,
        // as does a 0 from the system.
        if (port != 0 && given.insert(port).second)
            return port;
    }
    return 0;
}

bool PortAccepts(unsigned short port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address = Loopback(port);
    const bool accepts = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return accepts;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // A file that cannot be opened yields an empty string.
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so a child started next sees the
    // whole text. The directory must exist already.
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace CardroomTest
