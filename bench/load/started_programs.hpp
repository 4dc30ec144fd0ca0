#pragma once

#include <memory>
#include <string>
#include <vector>

#include "load/spawned_server.hpp"

namespace Load {

// The programs beside this one in bin/ that a run starts on free loopback ports.
class StartedPrograms {
  public:
    // A cardroom-server with `loops` event loops (0: its default) and, unless the bad clients
    // run, limits that let one address write as fast as it can. Extra args go last.
    static std::unique_ptr<SpawnedServer> Server(int loops, int rooms, bool defaultLimits,
                                                 std::vector<std::string> extra = {});
    // The bare relay.
    static std::unique_ptr<SpawnedServer> Relay();
    // The path of a program beside this one.
    static std::string Beside(const std::string& name);
};

}  // namespace Load
