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

#include "load/hostile_client.hpp"
#include "load/load_options.hpp"
#include "load/room_run.hpp"
#include "load/started_programs.hpp"
#include "net/ws/websocket_server.hpp"

namespace {

using tcp = boost::asio::ip::tcp;

void Print(const char* kind, const char* target, int loops, const Load::RunSetup& setup,
           const Load::Measured& m) {
    std::printf(
        "rooms=%d kind=%s target=%s loops=%d connections=%d writes_per_s=%.0f moves_per_s=%.0f "
        "notifications_per_s=%.0f p50_ms=%.3f p99_ms=%.3f server_rss_mb=%.1f "
        "server_peak_rss_mb=%.1f hostile=%d hostile_reconnects=%llu room_kb=%.1f "
        "idle_connections=%d idle_connection_kb=%.2f load=%.1f\n",
        setup.rooms, kind, target, loops, setup.rooms * 4, m.writesPerSecond, m.movesPerSecond,
        m.notificationsPerSecond, m.p50, m.p99, m.rss, m.peakRss,
        std::string_view(kind) == "plain" ? setup.hostile * Load::HostileClient::kKinds : 0,
        static_cast<unsigned long long>(m.reconnects), m.roomKb, m.idleWelcomed, m.idleConnectionKb,
        m.load);
    std::fflush(stdout);
}

double Ratio(double a, double b) {
    return b > 0 ? a / b : 0.0;
}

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
    plain = Load::RunRooms(setup, logTail);
    if (!plain.ready) {
        return false;
    }
    Print("plain", "server", loops, setup, plain);
    if (!authoritative) {
        return true;
    }
    setup.authoritative = true;
    setup.measureMemory = false;
    setup.idle = 0;
    setup.hostile = 0;
    const Load::Measured run = Load::RunRooms(setup, logTail);
    if (!run.ready) {
        return false;
    }
    Print("authoritative", "server", loops, setup, run);
    std::printf("authoritative_vs_plain notifications=%.2f writes=%.2f\n",
                Ratio(run.notificationsPerSecond, plain.notificationsPerSecond),
                Ratio(run.writesPerSecond, plain.writesPerSecond));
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
        return 2;
    }
    if (options->help) {
        std::cout << Load::LoadOptions::Usage();
        return 0;
    }
    signal(SIGPIPE, SIG_IGN);
    Net::WebSocketServer::RaiseOpenFilesLimit();

    Load::RunSetup setup;
    setup.rooms = options->rooms;
    setup.seconds = options->seconds;
    setup.rate = options->rate;
    setup.threads =
        options->threads > 0
            ? options->threads
            : std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 2, 2, 8);
    setup.hostile = options->hostile;
    setup.idle = options->idle;
    setup.ownAddresses = options->hostile > 0;

    if (!options->servers.empty()) {
        setup.servers = Resolve(options->servers);
        if (setup.servers.empty()) {
            return 1;
        }
        Load::Measured plain;
        if (!MeasureServers(setup, 0, "", options->authoritative, plain)) {
            return 1;
        }
        return plain.errors > 0 ? 1 : 0;
    }

    // One started server per loop count, measured one after the other.
    const std::vector<int> loopCounts =
        options->serverThreads.empty() ? std::vector<int>{0} : options->serverThreads;
    std::vector<double> figures;
    std::uint64_t errors = 0;
    for (const int loops : loopCounts) {
        auto server = Load::StartedPrograms::Server(loops, setup.rooms, setup.hostile > 0);
        if (!server) {
            return 1;
        }
        // What the server holds before any room tells a room's and a connection's memory.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Load::RunSetup serverSetup = setup;
        serverSetup.servers = {Loopback(*server)};
        serverSetup.serverPids = {server->Pid()};
        serverSetup.measureMemory = true;
        Load::Measured plain;
        if (!MeasureServers(serverSetup, loops, server->LogTail(), options->authoritative, plain)) {
            return 1;
        }
        server->Stop();
        figures.push_back(plain.notificationsPerSecond);
        errors += plain.errors;

        if (options->compareRelay) {
            auto relay = Load::StartedPrograms::Relay();
            if (!relay) {
                return 1;
            }
            Load::RunSetup relaySetup = setup;
            relaySetup.servers = {Loopback(*relay)};
            relaySetup.serverPids = {relay->Pid()};
            relaySetup.idle = 0;
            relaySetup.hostile = 0;
            const Load::Measured bare = Load::RunRooms(relaySetup, relay->LogTail());
            if (!bare.ready) {
                return 1;
            }
            Print("plain", "relay", 1, relaySetup, bare);
            std::printf("server_vs_relay loops=%d notifications=%.2f p50=%.2f p99=%.2f\n", loops,
                        Ratio(plain.notificationsPerSecond, bare.notificationsPerSecond),
                        Ratio(plain.p50, bare.p50), Ratio(plain.p99, bare.p99));
            std::fflush(stdout);
            errors += bare.errors;
        }
    }
    if (loopCounts.size() > 1) {
        // Against the first count's figure scaled by the loops (the goal's "loops x one loop").
        for (std::size_t i = 0; i < loopCounts.size(); ++i) {
            const double scale = static_cast<double>(loopCounts[i]) / loopCounts.front();
            std::printf(
                "loops=%d notifications_per_s=%.0f vs_first=%.2f vs_first_times_loops=%.2f\n",
                loopCounts[i], figures[i], Ratio(figures[i], figures.front()),
                Ratio(figures[i], figures.front() * scale));
        }
    }
    return errors > 0 ? 1 : 0;
}
