/*
 * Drives rooms against running servers and works out rates, latency percentiles, memory and CPU
 * for one measured window. Worker threads bring the rooms up and a shared counter tells when they
 * are ready; idle clients and then hostile ones follow on side threads of their own. An atomic
 * phase, shared with the workers and the hostile clients, moves from setup through warm-up and
 * measuring to stopped, and CPU is read at both edges of the measuring phase. Memory is sampled
 * between the steps, so their order is what lets a difference be put down to the rooms or to the
 * idle clients.
 */
#include "load/room_run.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string_view>
#include <thread>

#include "load/hostile_client.hpp"
#include "load/idle_client.hpp"
#include "load/load_worker.hpp"
#include "load/spawned_server.hpp"

namespace Load {

namespace {

using Clock = std::chrono::steady_clock;
namespace asio = boost::asio;

// The text takes 14 bytes with its terminator: "load-", eight hex digits and the null. The random
// part keeps room and client names of separate runs apart on a server that stays up.
std::string RunName() {
    std::random_device random;
    char text[16];
    std::snprintf(text, sizeof text, "load-%08x", static_cast<unsigned>(random()));
    return text;
}

// Takes microseconds and gives milliseconds. The index is rounded down: with 10 values and a
// fraction of 0.5 it is 4.5, so 4, the fifth smallest. nth_element sorts just enough to put that
// value in place, so the caller's vector is reordered, which does not disturb a later call for
// another fraction.
double Percentile(std::vector<std::uint32_t>& values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at),
                     values.end());
    return values[at] / 1000.0;
}

// `read` picks the figure, current or peak. A process whose figure is unknown adds 0, and an empty
// list gives 0.
double Resident(const std::vector<pid_t>& pids, double (*read)(pid_t)) {
    double sum = 0;
    for (const pid_t pid : pids) {
        sum += read(pid);
    }
    return sum;
}

// Clients on a thread of their own beside the rooms: lobby listeners or bad clients.
class SideClients {
  public:
    // The guard keeps run() from returning while there is nothing to do, for instance when no
    // clients were asked for.
    SideClients() : _work(asio::make_work_guard(_io)) {}
    ~SideClients() { Stop(); }

    asio::io_context& Io() { return _io; }
    // `start` runs on the new thread before its event loop, so what it captures by reference must
    // outlive that call.
    void Run(std::function<void()> start) {
        _thread = std::thread([this, start = std::move(start)] {
            start();
            _io.run();
        });
    }
    // `stop` is posted so that it runs on the thread that handles the clients' events and needs no
    // lock against them. Dropping the guard lets run() return once the remaining handlers are
    // done, and the join waits for that. A second call, such as the destructor's, finds no
    // joinable thread and returns.
    void Stop(std::function<void()> stop = {}) {
        if (!_thread.joinable()) {
            return;
        }
        asio::post(_io, [this, stop = std::move(stop)] {
            if (stop) {
                stop();
            }
            _work.reset();
        });
        _thread.join();
    }

  private:
    asio::io_context _io;
    asio::executor_work_guard<asio::io_context::executor_type> _work;
    std::thread _thread;
};

// These are totals since each process began, so a window's use is the difference between two
// calls.
CpuSeconds Cpu(const std::vector<pid_t>& pids) {
    CpuSeconds sum;
    for (const pid_t pid : pids) {
        const CpuSeconds one = ProcessCpuSeconds(pid);
        sum.user += one.user;
        sum.system += one.system;
    }
    return sum;
}

}  // namespace

// The order of the arguments must match the format string. Connections are counted as four per
// room, and `hostile` is the number per kind times the kinds, printed as 0 unless `kind` is
// "plain".
void PrintMeasured(const char* kind, const char* target, int loops, const RunSetup& setup,
                   const Measured& m) {
    std::printf(
        "rooms=%d kind=%s target=%s loops=%d connections=%d writes_per_s=%.0f moves_per_s=%.0f "
        "notifications_per_s=%.0f p50_ms=%.3f p99_ms=%.3f server_rss_mb=%.1f "
        "server_peak_rss_mb=%.1f hostile=%d hostile_reconnects=%llu room_kb=%.1f "
        "idle_connections=%d idle_connection_kb=%.2f server_cores=%.2f "
        "server_user_us_per_notification=%.2f server_kernel_us_per_notification=%.2f "
        "load_program_cores=%.2f load=%.1f\n",
        setup.rooms, kind, target, loops, setup.rooms * 4, m.writesPerSecond, m.movesPerSecond,
        m.notificationsPerSecond, m.p50, m.p99, m.rss, m.peakRss,
        std::string_view(kind) == "plain" ? setup.hostile * HostileClient::kKinds : 0,
        static_cast<unsigned long long>(m.reconnects), m.roomKb, m.idleWelcomed, m.idleConnectionKb,
        m.serverCores, m.userMicrosPerNotification, m.kernelMicrosPerNotification, m.loadCores,
        m.load);
    // Output to a pipe or file is buffered, so the flush lets a reader see the line at once.
    std::fflush(stdout);
}

// The first number in the file is the one-minute average; if the file cannot be read the result
// stays 0.
double LoadAverage() {
    std::ifstream file("/proc/loadavg");
    double load = 0;
    file >> load;
    return load;
}

Measured RunRooms(const RunSetup& setup, const std::string& logTail) {
    Measured measured;
    // Read before any worker exists, as the base from which the rooms' memory is counted.
    const double rssEmpty = setup.measureMemory ? Resident(setup.serverPids, ResidentMegabytes) : 0;
    // The phase and the counter are handed to the workers, so they are declared first and
    // destroyed after them.
    std::atomic<Phase> phase{Phase::Setup};
    std::atomic<int> readyRooms{0};
    std::vector<std::unique_ptr<LoadWorker>> workers;
    for (int i = 0; i < setup.threads; ++i) {
        workers.push_back(std::make_unique<LoadWorker>(phase, readyRooms));
    }
    const std::string runName = RunName();
    for (int room = 0; room < setup.rooms; ++room) {
        // Deals the rooms out in turn: with 2 threads, rooms 0, 2 and 4 go to the first worker and
        // 1, 3 and 5 to the second. There must be at least one thread.
        workers[static_cast<std::size_t>(room % setup.threads)]->AddRoom(room, runName, setup.rate,
                                                                         setup.authoritative);
    }
    for (auto& worker : workers) {
        worker->Start(setup.servers, setup.ownAddresses);
    }

    const auto setupDeadline = Clock::now() + std::chrono::seconds(60);
    while (readyRooms.load() < setup.rooms && Clock::now() < setupDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (readyRooms.load() < setup.rooms) {
        std::cerr << "cardroom-load: only " << readyRooms.load() << " of " << setup.rooms
                  << " rooms came up\n"
                  << logTail.substr(0, 4000);
        // `ready` is still false here, which tells the caller that the zeros are not results.
        return measured;
    }
    std::cerr << "cardroom-load: " << setup.rooms << " rooms ready on " << setup.threads
              << " threads"
              << (setup.authoritative
                      ? " (run by the server)\n"
                      : "; a write is " + std::to_string(LoadRoom::WriteFor(5).size()) +
                            " bytes\n");
    const double rssRooms = setup.measureMemory ? Resident(setup.serverPids, ResidentMegabytes) : 0;

    // Lobby clients that only listen, from loopback addresses of their own.
    SideClients idleSide;
    std::atomic<int> welcomed{0};
    std::vector<std::shared_ptr<IdleClient>> idle;
    for (int i = 0; i < setup.idle; ++i) {
        const auto source =
            asio::ip::address_v4((127u << 24) | (3u << 16) | static_cast<unsigned>(i / 20000 + 1));
        idle.push_back(std::make_shared<IdleClient>(
            idleSide.Io(), runName + "-idle-" + std::to_string(i), welcomed));
        idle.back()->Connect(setup.servers.front(), source);
    }
    // The connects were queued before this thread starts, so nothing else touches the clients
    // while they are being set up.
    idleSide.Run([] {});
    if (setup.idle > 0) {
        const auto idleDeadline = Clock::now() + std::chrono::seconds(60);
        while (welcomed.load() < setup.idle && Clock::now() < idleDeadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Gives the servers' memory a moment to settle before it is read. Missing idle clients do
        // not end the run; the later division uses the number welcomed.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::cerr << "cardroom-load: " << welcomed.load() << " of " << setup.idle
                  << " idle clients welcomed\n";
    }
    const double rssIdle = setup.measureMemory ? Resident(setup.serverPids, ResidentMegabytes) : 0;

    // The bad clients start with the measured traffic.
    SideClients hostileSide;
    std::vector<std::shared_ptr<HostileClient>> hostile;
    for (int kind = 0; kind < HostileClient::kKinds; ++kind) {
        for (int i = 0; i < setup.hostile; ++i) {
            const auto source = asio::ip::address_v4((127u << 24) | (2u << 16) |
                                                     (static_cast<unsigned>(kind) << 8) |
                                                     static_cast<unsigned>(i % 250 + 1));
            hostile.push_back(std::make_shared<HostileClient>(
                hostileSide.Io(), static_cast<HostileClient::Kind>(kind), i, source,
                setup.servers.front(), phase));
        }
    }
    hostileSide.Run([&] {
        for (auto& client : hostile) {
            client->Start();
        }
    });

    phase = Phase::Warmup;
    // One start time, slightly ahead, is given to all workers, so handing it out one by one does
    // not shift their starts.
    const auto begin = Clock::now() + std::chrono::milliseconds(20);
    for (auto& worker : workers) {
        worker->Begin(begin, setup.rooms, setup.rate);
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    phase = Phase::Measuring;
    const auto measureStart = Clock::now();
    const CpuSeconds cpuStart = Cpu(setup.serverPids);
    const CpuSeconds ownStart = ProcessCpuSeconds(getpid());
    std::this_thread::sleep_for(std::chrono::duration<double>(setup.seconds));
    phase = Phase::Stopped;
    // The real length is measured because a sleep may overrun, and the rates are divided by this
    // instead of setup.seconds.
    const double elapsed = std::chrono::duration<double>(Clock::now() - measureStart).count();
    const CpuSeconds cpuEnd = Cpu(setup.serverPids);
    const CpuSeconds ownEnd = ProcessCpuSeconds(getpid());
    measured.load = LoadAverage();
    // Read before the clients are stopped, so their connections are still part of the figure.
    measured.rss = Resident(setup.serverPids, ResidentMegabytes);
    measured.peakRss = Resident(setup.serverPids, PeakResidentMegabytes);
    hostileSide.Stop([&] {
        for (auto& client : hostile) {
            client->Stop();
        }
    });
    idleSide.Stop([&] {
        for (auto& client : idle) {
            client->Shutdown();
        }
    });
    // Stopping the side joined its thread, so the counts no longer change under this loop.
    for (const auto& client : hostile) {
        measured.reconnects += client->Reconnects();
    }

    LoadStats total;
    for (auto& worker : workers) {
        worker->Stop();
        const auto& stats = worker->Stats();
        total.writes += stats.writes;
        total.notifications += stats.notifications;
        total.moves += stats.moves;
        total.errors += stats.errors;
        total.latencyMicros.insert(total.latencyMicros.end(), stats.latencyMicros.begin(),
                                   stats.latencyMicros.end());
    }
    workers.clear();
    measured.ready = true;
    measured.writesPerSecond = static_cast<double>(total.writes) / elapsed;
    measured.notificationsPerSecond = static_cast<double>(total.notifications) / elapsed;
    measured.movesPerSecond = static_cast<double>(total.moves) / elapsed;
    measured.p50 = Percentile(total.latencyMicros, 0.50);
    measured.p99 = Percentile(total.latencyMicros, 0.99);
    measured.idleWelcomed = welcomed.load();
    // CPU seconds per second of the window: 15 seconds used in a 10 second window are 1.5 cores.
    measured.loadCores = (ownEnd.user + ownEnd.system - ownStart.user - ownStart.system) / elapsed;
    measured.serverCores =
        (cpuEnd.user + cpuEnd.system - cpuStart.user - cpuStart.system) / elapsed;
    if (total.notifications > 0) {
        // Microseconds per notification for one CPU second: with 100000 notifications it is 10, so
        // 2 seconds of user time give 20. Without notifications both figures stay 0.
        const double perNotification = 1e6 / static_cast<double>(total.notifications);
        measured.userMicrosPerNotification = (cpuEnd.user - cpuStart.user) * perNotification;
        measured.kernelMicrosPerNotification = (cpuEnd.system - cpuStart.system) * perNotification;
    }
    if (setup.measureMemory) {
        // MiB to KiB, shared among the rooms: growth from 100 to 110 MiB with 100 rooms gives
        // 102.4 KiB each.
        measured.roomKb = (rssRooms - rssEmpty) * 1024 / setup.rooms;
        measured.idleConnectionKb =
            measured.idleWelcomed > 0 ? (rssIdle - rssRooms) * 1024 / measured.idleWelcomed : 0;
    }
    measured.errors = total.errors;
    if (total.errors > 0) {
        std::cerr << "cardroom-load: " << total.errors << " errors\n";
    }
    return measured;
}

}  // namespace Load
