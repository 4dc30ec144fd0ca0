/*
 * Runs the same load twice against real server processes, first on one cluster node and then on
 * several, and prints how the two compare. RunCluster starts one Redis for both rounds; in each
 * round Nodes starts the servers and waits until they have registered, and RunRooms then loads
 * their endpoints. The round with several nodes also times joins that are redirected from one node
 * to another. Errors of both rounds and failed joins are added up and decide the exit code, while
 * a failed start ends the run at once with 1.
 */
#include "load/cluster_run.hpp"

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <cstdio>
#include <iostream>
#include <memory>
#include <random>
#include <vector>

#include "load/redirect_probe.hpp"
#include "load/started_programs.hpp"

namespace Load {

namespace {

using tcp = boost::asio::ip::tcp;

// Binding to port 0 lets the system choose an unused port. The acceptor closes on return, which
// frees the port for the program that is to listen there.
std::uint16_t FreePort() {
    boost::asio::io_context io;
    tcp::acceptor acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    return acceptor.local_endpoint().port();
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at),
                     values.end());
    return values[at] / 1000.0;
}

// K nodes on one Redis, each on a free port.
struct Nodes {
    // The three lists run in parallel: endpoints[i] and pids[i] belong to processes[i], which owns
    // the server.
    std::vector<std::unique_ptr<SpawnedServer>> processes;
    std::vector<tcp::endpoint> endpoints;
    std::vector<pid_t> pids;
    std::string logs;

    bool Start(int count, int loops, int rooms, const std::string& redis) {
        for (int i = 0; i < count; ++i) {
            auto node = StartedPrograms::Server(loops, rooms, false,
                                                {"--cluster", redis, "--drain-seconds", "0"});
            if (!node) {
                return false;
            }
            endpoints.push_back({boost::asio::ip::make_address("127.0.0.1"), node->Port()});
            pids.push_back(node->Pid());
            processes.push_back(std::move(node));
        }
        // Waits only after all nodes have been started, so they come up side by side instead of
        // one after the other.
        for (auto& node : processes) {
            if (!node->WaitFor("event=registered", 10)) {
                std::cerr << "cardroom-load: a node did not join the cluster\n" << node->LogTail();
                return false;
            }
        }
        return true;
    }
    std::string LogTails() const {
        std::string out;
        for (const auto& node : processes) {
            out += node->LogTail();
        }
        return out;
    }
};

}  // namespace

int RunCluster(const RunSetup& base, int nodes, int loops) {
    const std::uint16_t redisPort = FreePort();
    SpawnedServer redis("redis-server",
                        {"--port", std::to_string(redisPort), "--bind", "127.0.0.1", "--save", "",
                         "--appendonly", "no"},
                        {"Ready to accept connections", redisPort});
    // A port of 0 marks a program that did not come up.
    if (redis.Port() == 0) {
        std::cerr << "cardroom-load: redis-server did not start\n" << redis.LogTail();
        return 1;
    }
    const std::string url = "redis://127.0.0.1:" + std::to_string(redisPort);

    std::uint64_t errors = 0;
    Measured one;
    Measured many;
    // Each round builds its own Nodes, so no server process is carried over from the first round
    // to the second; only Redis is.
    for (const int count : {1, nodes}) {
        Nodes cluster;
        if (!cluster.Start(count, loops, base.rooms, url)) {
            return 1;
        }
        RunSetup run = base;
        run.servers = cluster.endpoints;
        run.serverPids = cluster.pids;
        // The log tails are collected before RunRooms begins, so they show the nodes' start and
        // nothing of the load.
        const Measured measured = RunRooms(run, cluster.LogTails());
        if (!measured.ready) {
            return 1;
        }
        const std::string target = "cluster-of-" + std::to_string(count);
        PrintMeasured("plain", target.c_str(), loops, run, measured);
        errors += measured.errors;
        (count == 1 ? one : many) = measured;
        // The probe needs two nodes, one to be asked and one to be redirected to, so the
        // single-node round skips it.
        if (count > 1) {
            std::random_device random;
            const JoinTimes joins = ProbeRedirects(cluster.endpoints[0], cluster.endpoints[1],
                                                   "join-" + std::to_string(random()), 200);
            // The extra times are differences between two percentiles, not percentiles of single
            // differences: a redirected median of 2.0 ms against a direct one of 1.2 ms gives 0.8.
            std::printf(
                "join_by_name nodes=%d samples=%zu failures=%d direct_p50_ms=%.3f "
                "direct_p99_ms=%.3f redirected_p50_ms=%.3f redirected_p99_ms=%.3f "
                "extra_p50_ms=%.3f extra_p99_ms=%.3f load=%.1f\n",
                count, joins.redirected.size(), joins.failures, Percentile(joins.direct, 0.5),
                Percentile(joins.direct, 0.99), Percentile(joins.redirected, 0.5),
                Percentile(joins.redirected, 0.99),
                Percentile(joins.redirected, 0.5) - Percentile(joins.direct, 0.5),
                Percentile(joins.redirected, 0.99) - Percentile(joins.direct, 0.99), LoadAverage());
            errors += static_cast<std::uint64_t>(joins.failures);
        }
        // Stops this round's nodes before the next round starts, so the two never share the
        // machine.
        for (auto& node : cluster.processes) {
            node->Stop();
        }
    }
    // Both ratios are many over one: notifications=2.00 means twice the throughput, p99=2.00 twice
    // the delay. A baseline of zero prints 0.00 instead of dividing by it.
    std::printf("cluster_vs_one nodes=%d notifications=%.2f p99=%.2f\n", nodes,
                one.notificationsPerSecond > 0
                    ? many.notificationsPerSecond / one.notificationsPerSecond
                    : 0.0,
                one.p99 > 0 ? many.p99 / one.p99 : 0.0);
    redis.Stop();
    return errors > 0 ? 1 : 0;
}

}  // namespace Load
