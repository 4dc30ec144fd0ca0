#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/authority/game_files.hpp"
#include "net/protocol.hpp"
#include "net/room_journal.hpp"
#include "net/server_core.hpp"
#include "net/ws/room_server.hpp"
#include "net/ws/websocket_server.hpp"
#include "server/locked_game_recorder.hpp"
#include "server/locked_room_store.hpp"
#include "server/server_settings.hpp"

namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double UnixSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void LogLine(std::string_view line) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::string text;
    text.reserve(line.size() + 32);
    text.append(stamp).append(" ").append(line).append("\n");
    std::fwrite(text.data(), 1, text.size(), stderr);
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
    signal(SIGPIPE, SIG_IGN);
    Net::WebSocketServer::RaiseOpenFilesLimit();

    auto options = Net::WebSocketServerOptions::ForCore(settings->limits);
    options.host = settings->listen.host;
    options.port = settings->listen.port;
    options.timeouts = settings->timeouts;
    options.logConnections = false;  // the core logs opens and closes
    options.log = LogLine;

    const int threads = settings->threads > 0
                            ? settings->threads
                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    try {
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
                if (UnixSeconds() - kept.savedAt <= settings->roomGrace &&
                    core.RestoreRoom(kept.room)) {
                    ++restored;
                } else {
                    journal->Removed(kept.room.Key());
                }
            }
            journal->Commit();
            store = std::make_unique<Server::LockedRoomStore>(*journal);
            for (int loop = 0; loop < server.Loops(); ++loop) {
                server.Core(loop).SetRoomStore(store.get());
            }
            LogLine("restored " + std::to_string(restored) + " of " +
                    std::to_string(journal->Rooms().size()) + " rooms from " + settings->stateDir);
            std::string stateError;
            first.UseStateFile(settings->stateDir + "/nicknames.json", stateError);
        }
        server.Start();
        Net::WebSocketEndpoint bound = settings->listen;
        bound.port = server.Port();
        LogLine("listening on " + bound.ToString() + " threads=" + std::to_string(threads));

        // The server thread ticks the core once a second (kept rooms, nicknames) meanwhile.
        int signal = 0;
        sigwait(&stopSignals, &signal);
        LogLine(std::string("shutting down on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
        server.Stop();
        for (int loop = 0; loop < server.Loops(); ++loop) {
            server.Core(loop).SetRoomStore(nullptr);
        }
        first.SaveState();
        LogLine("stopped");
    } catch (const std::exception& failure) {
        LogLine(std::string("cardroom-server: ") + failure.what());
        return 1;
    }
    return 0;
}
