/*
 * Runs the server's whole life on the main thread. main parses the settings, makes the directories
 * and blocks the stop signals before it builds the room server, then attaches recorder, journal,
 * cluster and admin port around the server's Start. After that it sleeps in sigwait while other
 * threads do the work. A SIGTERM may first go through Drain; then everything is stopped in a fixed
 * order. The draining flag is shared with the admin port's callbacks. The exit code is 2 for
 * unusable settings, 1 for an exception and 0 otherwise.
 */
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/authority/game_files.hpp"
#include "net/cluster/cluster_node.hpp"
#include "net/protocol.hpp"
#include "net/room_journal.hpp"
#include "net/server_core.hpp"
#include "net/ws/room_server.hpp"
#include "net/ws/websocket_server.hpp"
#include "server/admin_server.hpp"
#include "server/locked_game_recorder.hpp"
#include "server/locked_room_store.hpp"
#include "server/log_line.hpp"
#include "server/metrics_page.hpp"
#include "server/server_settings.hpp"

namespace {

// Clock for the cores' room grace: it only moves forward, so setting the system time neither
// shortens nor stretches a grace.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Wall clock, used to judge the age of journal entries: their times were written by an earlier
// run, and a steady clock's readings cannot be compared across a reboot.
double UnixSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Takes one argument so that it can serve as a log callback; default arguments are lost when
// Server::LogLine itself is passed as a function.
void LogLine(std::string_view line) {
    Server::LogLine(line);
}

// SIGTERM: not ready, no new rooms, the members told; the running games may go on until the
// rooms are empty or the time is up. Another signal ends it at once.
void Drain(Net::RoomServer& server, std::atomic<bool>& draining, int seconds,
           const sigset_t& signals) {
    // Set before the server starts to drain, so that Ready is already false when members are told.
    draining = true;
    server.Drain(seconds);
    Server::LogLine("draining", Server::Field("event", "drain") + " " +
                                    Server::Field("seconds", std::to_string(seconds)) + " " +
                                    Server::Field("members", std::to_string(server.Members())));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // A tenth of a second between looks at the member count, so an emptied server is noticed
    // quickly.
    const timespec poll{0, 100'000'000};
    while (std::chrono::steady_clock::now() < deadline) {
        // The loops update their counts at the end of each batch.
        if (server.Members() == 0) {
            Server::LogLine("drained", Server::Field("event", "drained"));
            return;
        }
        // Serves as both the pause and the check: it returns -1 when the 100 ms pass and the
        // signal's number when one arrives. This works because the signals are blocked and stay
        // pending until taken here.
        if (sigtimedwait(&signals, nullptr, &poll) > 0) {
            Server::LogLine("drain cut short by a signal", Server::Field("event", "drain_cut"));
            return;
        }
    }
    Server::LogLine("drain time is up",
                    Server::Field("event", "drain_timeout") + " " +
                        Server::Field("members", std::to_string(server.Members())));
}

// A node of a cluster is ready while Redis is reachable: without it the node serves its rooms but
// cannot make named ones or send players on.
bool Ready(const std::atomic<bool>& draining, const Net::Cluster::ClusterNode* cluster) {
    // A null cluster means the node stands alone, and then only draining counts.
    return !draining.load() && (cluster == nullptr || cluster->Connected());
}

// Turns the cluster's key and value pairs into the log's field text: a with 1 and b with "x y"
// give a=1 b="x y", with a space before each pair but the first.
void ClusterLog(const std::string& message, const Net::Cluster::ClusterNode::Fields& fields,
                const std::string& level) {
    std::string text;
    for (const auto& [key, value] : fields) {
        text += (text.empty() ? "" : " ") + Server::Field(key, value);
    }
    Server::LogLine(message, text, level);
}

// HOST[:PORT] as given, the port the server listens on when left out.
std::optional<std::string> PublicAddress(const std::string& given,
                                         const Net::WebSocketEndpoint& bound) {
    // A given address with its own port wins outright. Otherwise the port comes from the bound
    // endpoint: HOST given while listening on 7350 gives HOST:7350.
    if (auto endpoint = Net::WebSocketEndpoint::Parse(given); endpoint && endpoint->port != 0) {
        return endpoint->ToString();
    }
    Net::WebSocketEndpoint address = bound;
    if (!given.empty()) {
        address.host = given;
    }
    // A wildcard host tells other nodes nothing about where to send players, so there is no usable
    // answer and main refuses to go on.
    if (address.host.empty() || address.host == "0.0.0.0" || address.host == "::" ||
        address.host == "[::]") {
        return std::nullopt;
    }
    return address.ToString();
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto settings =
        Server::ServerSettings::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!settings) {
        std::cerr << "cardroom-server: " << error << '\n';
        return 2;
    }
    if (settings->help) {
        std::cout << Server::ServerSettings::Usage();
        return 0;
    }
    if (settings->version) {
        std::cout << "cardroom-server 0.1 (protocol " << Net::Protocol::Version << ")\n";
        return 0;
    }

    for (const std::string& dir : {settings->stateDir, settings->recordDir}) {
        if (dir.empty()) {
            continue;
        }
        std::error_code dirError;
        // The error_code overload reports failure without throwing, which matters here because the
        // try block starts further down. A directory that already exists is no error.
        std::filesystem::create_directories(dir, dirError);
        if (dirError) {
            std::cerr << "cardroom-server: cannot make " << dir << ": " << dirError.message()
                      << '\n';
            return 2;
        }
    }

    // Signals are taken by sigwait below; every thread started from here inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Without this, writing to a socket whose peer has gone could end the whole process; ignored,
    // the write just fails with an error.
    signal(SIGPIPE, SIG_IGN);
    Net::WebSocketServer::RaiseOpenFilesLimit();

    auto options = Net::WebSocketServerOptions::ForCore(settings->limits);
    options.host = settings->listen.host;
    options.port = settings->listen.port;
    options.timeouts = settings->timeouts;
    options.logConnections = false;  // the core logs opens and closes
    options.log = LogLine;

    // hardware_concurrency may return 0 when the count is unknown, so at least one thread is used.
    const int threads = settings->threads > 0
                            ? settings->threads
                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    try {
        // Declared first in the block and so destroyed last: the admin port and the cluster node,
        // which both refer to the server, are gone before it.
        Net::RoomServer server(settings->limits, options, threads);
        for (int loop = 0; loop < server.Loops(); ++loop) {
            server.Core(loop).SetLog(LogLine);
            server.Core(loop).SetRoomGrace(settings->roomGrace, SteadySeconds);
        }
        Net::ServerCore& first = server.Core(0);
        std::unique_ptr<Net::Authority::GameFiles> records;
        std::unique_ptr<Server::LockedGameRecorder> recorder;
        if (!settings->recordDir.empty()) {
            records = std::make_unique<Net::Authority::GameFiles>(settings->recordDir, LogLine);
            // All loops share this one wrapper, because they may finish games at the same time. It
            // refers to records, which is declared earlier and so outlives it.
            recorder = std::make_unique<Server::LockedGameRecorder>(*records);
            for (int loop = 0; loop < server.Loops(); ++loop) {
                server.Core(loop).SetGameRecorder(recorder.get());
            }
        }
        std::unique_ptr<Net::RoomJournal> journal;
        std::unique_ptr<Server::LockedRoomStore> store;
        if (!settings->stateDir.empty()) {
            journal = std::make_unique<Net::RoomJournal>(
                std::filesystem::path(settings->stateDir) / "rooms.journal", LogLine);
            // Rooms last written within the grace come back; older ones are dropped.
            std::size_t restored = 0;
            for (const Net::RoomJournal::Kept& kept : journal->Rooms()) {
                // Spread over the loops like new rooms.
                Net::ServerCore& core = server.Core(static_cast<int>(restored) % server.Loops());
                // With a grace of 60, a room saved 45 seconds ago is tried and one saved 61
                // seconds ago is not; RestoreRoom is not even called for the latter. Both an
                // expired and a refused room are removed from the journal.
                if (UnixSeconds() - kept.savedAt <= settings->roomGrace &&
                    core.RestoreRoom(kept.room)) {
                    ++restored;
                } else {
                    journal->Removed(kept.room.Key());
                }
            }
            // The journal is used here without the lock, which is fine only because the server has
            // not been started yet; from Start on, the cores reach it through the LockedRoomStore.
            journal->Commit();
            store = std::make_unique<Server::LockedRoomStore>(*journal);
            for (int loop = 0; loop < server.Loops(); ++loop) {
                server.Core(loop).SetRoomStore(store.get());
            }
            LogLine("restored " + std::to_string(restored) + " of " +
                    std::to_string(journal->Rooms().size()) + " rooms from " + settings->stateDir);
            std::string stateError;
            // Only the first loop's core is given the nickname file, and the same core saves it at
            // shutdown.
            first.UseStateFile(settings->stateDir + "/nicknames.json", stateError);
        }
        std::unique_ptr<Net::Cluster::ClusterNode> cluster;
        if (settings->cluster) {
            cluster =
                std::make_unique<Net::Cluster::ClusterNode>(server, *settings->cluster, ClusterLog);
        }
        server.Start();
        Net::WebSocketEndpoint bound = settings->listen;
        // The setting may ask for port 0, so the real port is known only after Start. The log, the
        // metrics label and the public address all build on it.
        bound.port = server.Port();
        const std::string node = bound.ToString();
        if (cluster) {
            const auto address = PublicAddress(settings->publicAddress, bound);
            if (!address) {
                LogLine("cardroom-server: --cluster needs --public-address when listening on " +
                        bound.host);
                return 2;
            }
            // The address has to be in place before the cluster node starts, since it is where
            // other nodes send players.
            cluster->SetPublicAddress(*address);
            cluster->Start();
        }
        // Atomic because the main thread writes it while the admin thread reads it.
        std::atomic<bool> draining{false};
        std::unique_ptr<Server::AdminServer> admin;
        if (settings->admin) {
            // The callbacks capture by reference and run on the admin thread. All they use
            // (server, node, draining, cluster) is declared above admin and therefore outlives it.
            admin = std::make_unique<Server::AdminServer>(
                *settings->admin,
                Server::AdminServer::Pages{[&] {
                                               return Server::MetricsPage(
                                                   server, node, Ready(draining, cluster.get()),
                                                   draining, cluster.get());
                                           },
                                           [&] { return Ready(draining, cluster.get()); }});
            admin->Start();
        }
        std::string fields = Server::Field("event", "listening") + " " +
                             Server::Field("address", node) + " " +
                             Server::Field("threads", std::to_string(threads));
        if (cluster) {
            fields += " " + Server::Field("cluster", cluster->Id());
        }
        if (admin) {
            Net::WebSocketEndpoint adminBound = *settings->admin;
            adminBound.port = admin->Port();
            fields += " " + Server::Field("admin", adminBound.ToString());
        }
        Server::LogLine("listening on " + node, fields);

        // The loops tick their cores once a second (kept rooms, nicknames) meanwhile.
        int signal = 0;
        sigwait(&stopSignals, &signal);
        Server::LogLine(
            std::string("shutting down on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"),
            Server::Field("event", "stop") + " " +
                Server::Field("signal", signal == SIGINT ? "SIGINT" : "SIGTERM"));
        // SIGINT skips the drain, and so does a drain time of 0.
        if (signal == SIGTERM && settings->drainSeconds > 0) {
            Drain(server, draining, settings->drainSeconds, stopSignals);
        }
        // Already true after a drain; this covers the direct way here, so that the node reports
        // itself not ready while it stops.
        draining = true;
        if (cluster) {
            cluster->Stop();  // its rooms leave the other nodes' lists now, not at the lease's end
        }
        // The admin port is stopped after the server, so it can still answer during the shutdown.
        server.Stop();
        if (admin) {
            admin->Stop();
        }
        for (int loop = 0; loop < server.Loops(); ++loop) {
            // Detaches the cores from the store, which is destroyed before the server that owns
            // them.
            server.Core(loop).SetRoomStore(nullptr);
        }
        first.SaveState();
        LogLine("stopped");
    } catch (const std::exception& failure) {
        // A failure during start, such as an admin port that cannot be bound, ends here with its
        // reason in the log.
        LogLine(std::string("cardroom-server: ") + failure.what());
        return 1;
    }
    return 0;
}
