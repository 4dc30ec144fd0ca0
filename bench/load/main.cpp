// cardroom-load: rooms of four WebSocket clients streaming step-guarded writes at a server.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "load/hostile_client.hpp"
#include "load/load_options.hpp"
#include "load/load_worker.hpp"
#include "load/spawned_server.hpp"
#include "net/ws/websocket_server.hpp"

namespace {

using Clock = std::chrono::steady_clock;

std::string RunName() {
    std::random_device random;
    char text[16];
    std::snprintf(text, sizeof text, "load-%08x", static_cast<unsigned>(random()));
    return text;
}

double Percentile(std::vector<std::uint32_t>& values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at),
                     values.end());
    return values[at] / 1000.0;
}

// What one measured window gave.
struct Measured {
    bool ready = false;
    double writesPerSecond = 0;
    double notificationsPerSecond = 0;
    double movesPerSecond = 0;
    double p50 = 0;
    double p99 = 0;
    double rss = 0;
    double peakRss = 0;
    std::uint64_t errors = 0;
    std::uint64_t reconnects = 0;
};

// Sets up the rooms (plain, or run by the server), lets them warm up for a second and counts
// for options.seconds. The bad clients run beside the plain rooms only.
Measured RunRooms(const Load::LoadOptions& options, const boost::asio::ip::tcp::endpoint& endpoint,
                  int threads, bool authoritative, Load::SpawnedServer* spawned) {
    Measured measured;
    const int hostileCount = authoritative ? 0 : options.hostile;
    std::atomic<Load::Phase> phase{Load::Phase::Setup};
    std::atomic<int> readyRooms{0};
    std::vector<std::unique_ptr<Load::LoadWorker>> workers;
    for (int i = 0; i < threads; ++i) {
        workers.push_back(std::make_unique<Load::LoadWorker>(phase, readyRooms));
    }
    const std::string runName = RunName();
    for (int room = 0; room < options.rooms; ++room) {
        workers[static_cast<std::size_t>(room % threads)]->AddRoom(room, runName, options.rate,
                                                                   authoritative);
    }
    for (auto& worker : workers) {
        worker->Start(endpoint, hostileCount > 0);
    }

    const auto setupDeadline = Clock::now() + std::chrono::seconds(60);
    while (readyRooms.load() < options.rooms && Clock::now() < setupDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (readyRooms.load() < options.rooms) {
        std::cerr << "cardroom-load: only " << readyRooms.load() << " of " << options.rooms
                  << " rooms came up\n";
        if (spawned != nullptr) {
            std::cerr << spawned->LogTail().substr(0, 4000);
        }
        return measured;
    }
    std::cerr << "cardroom-load: " << options.rooms << " rooms ready on " << threads << " threads"
              << (authoritative
                      ? " (run by the server)\n"
                      : "; a write is " + std::to_string(Load::LoadRoom::WriteFor(5).size()) +
                            " bytes\n");

    // The bad clients start with the measured traffic and run on a thread of their own.
    boost::asio::io_context hostileIo;
    std::vector<std::shared_ptr<Load::HostileClient>> hostile;
    for (int kind = 0; kind < Load::HostileClient::kKinds; ++kind) {
        for (int i = 0; i < hostileCount; ++i) {
            const auto source = boost::asio::ip::address_v4((127u << 24) | (2u << 16) |
                                                            (static_cast<unsigned>(kind) << 8) |
                                                            static_cast<unsigned>(i % 250 + 1));
            hostile.push_back(std::make_shared<Load::HostileClient>(
                hostileIo, static_cast<Load::HostileClient::Kind>(kind), i, source, endpoint,
                phase));
        }
    }
    auto hostileWork = boost::asio::make_work_guard(hostileIo);
    std::thread hostileThread([&] {
        for (auto& client : hostile) {
            client->Start();
        }
        hostileIo.run();
    });

    phase = Load::Phase::Warmup;
    const auto begin = Clock::now() + std::chrono::milliseconds(20);
    for (auto& worker : workers) {
        worker->Begin(begin, options.rooms, options.rate);
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    phase = Load::Phase::Measuring;
    const auto measureStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
    phase = Load::Phase::Stopped;
    const double elapsed = std::chrono::duration<double>(Clock::now() - measureStart).count();
    const double rss = spawned != nullptr ? Load::ResidentMegabytes(spawned->Pid()) : 0;
    const double peakRss = spawned != nullptr ? Load::PeakResidentMegabytes(spawned->Pid()) : 0;
    boost::asio::post(hostileIo, [&] {
        for (auto& client : hostile) {
            client->Stop();
        }
        hostileWork.reset();
    });
    hostileThread.join();
    std::uint64_t reconnects = 0;
    for (const auto& client : hostile) {
        reconnects += client->Reconnects();
    }

    Load::LoadStats total;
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
    measured.rss = rss;
    measured.peakRss = peakRss;
    measured.errors = total.errors;
    measured.reconnects = reconnects;
    if (total.errors > 0) {
        std::cerr << "cardroom-load: " << total.errors << " errors\n";
    }
    return measured;
}

void Print(const char* kind, const Load::LoadOptions& options, const Measured& m) {
    std::printf(
        "rooms=%d kind=%s connections=%d writes_per_s=%.0f moves_per_s=%.0f "
        "notifications_per_s=%.0f p50_ms=%.3f p99_ms=%.3f server_rss_mb=%.1f "
        "server_peak_rss_mb=%.1f hostile=%d hostile_reconnects=%llu\n",
        options.rooms, kind, options.rooms * 4, m.writesPerSecond, m.movesPerSecond,
        m.notificationsPerSecond, m.p50, m.p99, m.rss, m.peakRss,
        std::string_view(kind) == "plain" ? options.hostile * Load::HostileClient::kKinds : 0,
        static_cast<unsigned long long>(m.reconnects));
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

    std::unique_ptr<Load::SpawnedServer> spawned;
    boost::asio::ip::tcp::endpoint endpoint;
    if (options->server) {
        boost::asio::io_context io;
        boost::asio::ip::tcp::resolver resolver(io);
        boost::system::error_code resolveError;
        const auto found = resolver.resolve(options->server->host,
                                            std::to_string(options->server->port), resolveError);
        if (resolveError || found.empty()) {
            std::cerr << "cardroom-load: cannot resolve " << options->server->host << '\n';
            return 1;
        }
        endpoint = found.begin()->endpoint();
    } else {
        const auto program =
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / "cardroom-server";
        std::vector<std::string> args{"--listen", "127.0.0.1:0"};
        if (options->hostile == 0) {
            // Every room comes from this one address and may write as fast as it can.
            args.insert(args.end(),
                        {"--max-connections-per-address", "1000000", "--max-rooms",
                         std::to_string(std::max(10000, options->rooms * 2)),
                         "--max-rooms-per-address", "1000000", "--max-invisible-rooms", "1000000",
                         "--messages-per-second", "1000000", "--message-burst", "1000000",
                         "--bytes-per-second", "1000000000", "--byte-burst", "1000000000",
                         "--new-nicknames-per-address", "1000000"});
        }
        spawned = std::make_unique<Load::SpawnedServer>(program.string(), std::move(args));
        if (spawned->Port() == 0) {
            std::cerr << "cardroom-load: " << program << " did not start\n" << spawned->LogTail();
            return 1;
        }
        endpoint = {boost::asio::ip::make_address("127.0.0.1"), spawned->Port()};
    }

    const int threads =
        options->threads > 0
            ? options->threads
            : std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 2, 2, 8);
    const Measured plain = RunRooms(*options, endpoint, threads, false, spawned.get());
    if (!plain.ready) {
        return 1;
    }
    Print("plain", *options, plain);
    std::uint64_t errors = plain.errors;
    if (options->authoritative) {
        const Measured run = RunRooms(*options, endpoint, threads, true, spawned.get());
        if (!run.ready) {
            return 1;
        }
        Print("authoritative", *options, run);
        std::printf("authoritative_vs_plain notifications=%.2f writes=%.2f\n",
                    plain.notificationsPerSecond > 0
                        ? run.notificationsPerSecond / plain.notificationsPerSecond
                        : 0.0,
                    plain.writesPerSecond > 0 ? run.writesPerSecond / plain.writesPerSecond : 0.0);
        errors += run.errors;
    }
    if (spawned) {
        spawned->Stop();
    }
    return errors > 0 ? 1 : 0;
}