#pragma once

#include "load/room_run.hpp"

namespace Load {

// Starts a redis-server of its own and measures the rooms of `setup` on one node of a cluster
// and then spread over `nodes` nodes (each with `loops` event loops, 0: their default), and the
// extra time of a join by name that another node redirects. Returns the exit code.
int RunCluster(const RunSetup& setup, int nodes, int loops);

}  // namespace Load
