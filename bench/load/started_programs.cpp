/*
 * Builds the command lines of the servers a load run needs and launches them through
 * SpawnedServer. Both factories listen on port 0, so the system picks a free port, and both go
 * through Started, which finds the binary with Beside and turns a failed start into a null pointer
 * after printing the log tail. Callers must therefore test the result.
 */
#include "load/started_programs.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace Load {

std::string StartedPrograms::Beside(const std::string& name) {
    // /proc/self/exe links to the running binary, so the lookup does not depend on the working
    // directory; read_symlink throws if the link cannot be read.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

namespace {

std::unique_ptr<SpawnedServer> Started(const std::string& name, std::vector<std::string> args) {
    const std::string program = StartedPrograms::Beside(name);
    auto started = std::make_unique<SpawnedServer>(program, std::move(args));
    if (started->Port() == 0) {
        std::cerr << "cardroom-load: " << program << " did not start\n" << started->LogTail();
        return nullptr;
    }
    return started;
}

}  // namespace

std::unique_ptr<SpawnedServer> StartedPrograms::Server(int loops, int rooms, bool defaultLimits,
                                                       std::vector<std::string> extra) {
    std::vector<std::string> args{"--listen", "127.0.0.1:0"};
    if (loops > 0) {
        args.insert(args.end(), {"--threads", std::to_string(loops)});
    }
    // With 100 rooms the room limit stays at 10000; with 8000 it becomes 16000.
    if (!defaultLimits) {
        // Every room comes from this one address and may write as fast as it can.
        args.insert(args.end(),
                    {"--max-connections-per-address", "1000000", "--max-rooms",
                     std::to_string(std::max(10000, rooms * 2)), "--max-rooms-per-address",
                     "1000000", "--max-invisible-rooms", "1000000", "--messages-per-second",
                     "1000000", "--message-burst", "1000000", "--bytes-per-second", "1000000000",
                     "--byte-burst", "1000000000", "--new-nicknames-per-address", "1000000"});
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return Started("cardroom-server", std::move(args));
}

std::unique_ptr<SpawnedServer> StartedPrograms::Relay() {
    return Started("cardroom-relay", {"--listen", "127.0.0.1:0"});
}

}  // namespace Load
