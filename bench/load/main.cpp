// cardroom-load: rooms of four WebSocket clients streaming step-guarded writes at a server.
#include <signal.h>

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "load/cluster_run.hpp"
#include "load/hostile_client.hpp"
#include "load/load_options.hpp"
#include "load/room_run.hpp"
#include "load/started_programs.hpp"
#include "net/ws/websocket_server.hpp"

namespace {

using tcp = boost::asio::ip::tcp;

// Gives 0 instead of dividing when the base figure is zero, so a printed 0.00 can also mean that
// there was nothing to compare with.
double Ratio(double a, double b) {
    return b > 0 ? a / b : 0.0;
}

// One endpoint per server in the order given, the first address where a name has several. A single
// failure empties the whole result, which main takes as a reason to quit.
std::vector<tcp::endpoint> Resolve(const std::vector<Net::WebSocketEndpoint>& servers) {
    std::vector<tcp::endpoint> out;
    boost::asio::io_context io;
    tcp::resolver resolver(io);
    for (const Net::WebSocketEndpoint& server : servers) {
        boost::system::error_code error;
        const auto found = resolver.resolve(server.host, std::to_string(server.port), error);
        if (error || found.empty()) {
            std::cerr << "cardroom-load: cannot resolve " << server.host << '\n';
            return {};
        }
        out.push_back(found.begin()->endpoint());
    }
    return out;
}

tcp::endpoint Loopback(const Load::SpawnedServer& server) {
    return {boost::asio::ip::make_address("127.0.0.1"), server.Port()};
}

// Plain rooms, then (when asked) rooms the server runs against the same servers.
bool MeasureServers(Load::RunSetup setup, int loops, const std::string& logTail, bool authoritative,
                    Load::Measured& plain) {
    // `setup` is a copy, so the changes made below for the second run do not reach the caller.
    plain = Load::RunRooms(setup, logTail);
    if (!plain.ready) {
        return false;
    }
    Load::PrintMeasured("plain", "server", loops, setup, plain);
    if (!authoritative) {
        return true;
    }
    // The second run has the same number of rooms but leaves out the memory figures, the idle
    // clients and the hostile ones.
    setup.authoritative = true;
    setup.measureMemory = false;
    setup.idle = 0;
    setup.hostile = 0;
    const Load::Measured run = Load::RunRooms(setup, logTail);
    if (!run.ready) {
        return false;
    }
    Load::PrintMeasured("authoritative", "server", loops, setup, run);
    std::printf("authoritative_vs_plain notifications=%.2f writes=%.2f\n",
                Ratio(run.notificationsPerSecond, plain.notificationsPerSecond),
                Ratio(run.writesPerSecond, plain.writesPerSecond));
    // Adds the second run's errors to `plain`, so the caller's exit status covers both runs; the
    // other figures in `plain` stay those of the plain rooms.
    plain.errors += run.errors;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options =
        Load::LoadOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "cardroom-load: " << error << '\n' << Load::LoadOptions::Usage();
        // Status 2 marks a bad command line; 1 stands for a run that failed or counted errors.
        return 2;
    }
    if (options->help) {
        std::cout << Load::LoadOptions::Usage();
        return 0;
    }
    // A write to a connection the other side has closed then returns an error instead of ending
    // the process.
    signal(SIGPIPE, SIG_IGN);
    Net::WebSocketServer::RaiseOpenFilesLimit();

    Load::RunSetup setup;
    setup.rooms = options->rooms;
    setup.seconds = options->seconds;
    setup.rate = options->rate;
    // hardware_concurrency may return 0, so it is cast to int before the subtraction, where an
    // unsigned value would wrap. 16 cores give 8 threads, 6 give 4, and 0 gives 2.
    setup.threads =
        options->threads > 0
            ? options->threads
            : std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 2, 2, 8);
    setup.hostile = options->hostile;
    setup.idle = options->idle;
    // With hostile clients around, each room connects from an address of its own.
    setup.ownAddresses = options->hostile > 0;

    if (options->cluster > 0) {
        // Parse has already limited the list to one count here; 0 means none was asked for.
        return Load::RunCluster(
            setup, options->cluster,
            options->serverThreads.empty() ? 0 : options->serverThreads.front());
    }

    if (!options->servers.empty()) {
        setup.servers = Resolve(options->servers);
        if (setup.servers.empty()) {
            return 1;
        }
        Load::Measured plain;
        // These servers were not started here, so there is no loop count or log to pass on, and no
        // process id is set for them.
        if (!MeasureServers(setup, 0, "", options->authoritative, plain)) {
            return 1;
        }
        return plain.errors > 0 ? 1 : 0;
    }

    // One started server per loop count and the relay, all up at once and measured in turn,
    // round after round, so that a change in the machine's load falls on every target alike.
    struct Target {
        int loops = 0;
        bool relay = false;
        std::unique_ptr<Load::SpawnedServer> process;
        Load::Measured sum;  // over the rounds
    };
    std::vector<Target> targets;
    // Without a list there is still one target, whose 0 leaves the loop count to the server
    // itself.
    const std::vector<int> loopCounts =
        options->serverThreads.empty() ? std::vector<int>{0} : options->serverThreads;
    for (const int loops : loopCounts) {
        targets.push_back({loops,
                           false,
                           Load::StartedPrograms::Server(loops, setup.rooms, setup.hostile > 0),
                           {}});
    }
    if (options->compareRelay) {
        // The relay has to be added last: the comparison further down takes it from the back of
        // the vector and the first loop count from the front.
        targets.push_back({1, true, Load::StartedPrograms::Relay(), {}});
    }
    // Each program must have started before any is measured; an empty pointer marks one that did
    // not.
    for (const Target& target : targets) {
        if (!target.process) {
            return 1;
        }
    }
    // What a server holds before any room tells a room's and a connection's memory.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::uint64_t errors = 0;
    for (int round = 0; round < options->rounds; ++round) {
        for (Target& target : targets) {
            // A fresh copy per target, so that switching off idle and hostile clients for the
            // relay does not carry over to the next one.
            Load::RunSetup run = setup;
            run.servers = {Loopback(*target.process)};
            run.serverPids = {target.process->Pid()};
            // Memory is measured in the first round alone, as the servers have held rooms by the
            // second. Authoritative rooms are run in that round alone too.
            run.measureMemory = round == 0;
            Load::Measured m;
            if (target.relay) {
                run.idle = 0;
                run.hostile = 0;
                m = Load::RunRooms(run, target.process->LogTail());
                if (m.ready) {
                    Load::PrintMeasured("plain", "relay", 1, run, m);
                }
            } else if (!MeasureServers(run, target.loops, target.process->LogTail(),
                                       options->authoritative && round == 0, m)) {
                return 1;
            }
            // Catches a relay that did not get ready; for a server, MeasureServers has already
            // returned false by then.
            if (!m.ready) {
                return 1;
            }
            errors += m.errors;
            // Each round adds its share, so `sum` ends up as the mean: 1000 and 1200 over two
            // rounds give 500 + 600 = 1100. For p50 and p99 this is the mean of the rounds'
            // percentiles, not a percentile over all samples.
            target.sum.notificationsPerSecond += m.notificationsPerSecond / options->rounds;
            target.sum.userMicrosPerNotification += m.userMicrosPerNotification / options->rounds;
            target.sum.kernelMicrosPerNotification +=
                m.kernelMicrosPerNotification / options->rounds;
            target.sum.p50 += m.p50 / options->rounds;
            target.sum.p99 += m.p99 / options->rounds;
        }
    }
    for (Target& target : targets) {
        target.process->Stop();
    }
    const Load::Measured& first = targets.front().sum;
    if (options->compareRelay) {
        // The CPU ratio holds on a busy machine too, where the wall-clock one follows the load.
        const Load::Measured& bare = targets.back().sum;
        for (const Target& target : targets) {
            if (target.relay) {
                continue;
            }
            const Load::Measured& m = target.sum;
            // The server's figure is divided by the relay's: above 1 is better for notifications,
            // below 1 for latency and CPU.
            std::printf(
                "server_vs_relay loops=%d rounds=%d notifications=%.2f p50=%.2f p99=%.2f "
                "cpu_per_notification=%.2f\n",
                target.loops, options->rounds,
                Ratio(m.notificationsPerSecond, bare.notificationsPerSecond),
                Ratio(m.p50, bare.p50), Ratio(m.p99, bare.p99),
                Ratio(m.userMicrosPerNotification + m.kernelMicrosPerNotification,
                      bare.userMicrosPerNotification + bare.kernelMicrosPerNotification));
        }
    }
    if (loopCounts.size() > 1) {
        // Against the first count's figure scaled by the loops (the goal's "loops x one loop").
        for (const Target& target : targets) {
            if (target.relay) {
                continue;
            }
            // Several counts can only come from a parsed list, so the first is at least 1 and the
            // division holds. With counts 1 and 4 and 1000 and 3600 notifications per second, the
            // second line shows vs_first=3.60 and vs_first_times_loops=0.90.
            const double scale = static_cast<double>(target.loops) / loopCounts.front();
            std::printf(
                "loops=%d rounds=%d notifications_per_s=%.0f vs_first=%.2f "
                "vs_first_times_loops=%.2f\n",
                target.loops, options->rounds, target.sum.notificationsPerSecond,
                Ratio(target.sum.notificationsPerSecond, first.notificationsPerSecond),
                Ratio(target.sum.notificationsPerSecond, first.notificationsPerSecond * scale));
        }
    }
    // Errors were added up over all rounds and targets without averaging, so a single one is
    // enough for status 1.
    return errors > 0 ? 1 : 0;
}
