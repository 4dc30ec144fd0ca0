#pragma once

#include <sys/types.h>

#include <boost/asio/ip/tcp.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace Load {

// One measured window of rooms against one server or several.
struct RunSetup {
    int rooms = 100;
    double seconds = 10;
    double rate = 2;
    int threads = 2;  // the load program's
    int hostile = 0;
    int idle = 0;
    bool authoritative = false;
    bool ownAddresses = false;  // each room from a loopback address of its own
    // Room i goes to servers[i % servers.size()]; the idle and bad clients to the first.
    std::vector<boost::asio::ip::tcp::endpoint> servers;
    // The servers' processes, for their resident memory (empty: not ours to read).
    std::vector<pid_t> serverPids;
    // The servers were fresh: their memory before and after the rooms tells a room's size.
    bool measureMemory = false;
};

// What one measured window gave.
struct Measured {
    bool ready = false;
    double writesPerSecond = 0;
    double notificationsPerSecond = 0;
    double movesPerSecond = 0;
    double p50 = 0;
    double p99 = 0;
    double rss = 0;  // MiB, summed over the servers
    double peakRss = 0;
    // The servers' CPU over the window: cores busy, and microseconds per notification.
    double serverCores = 0;
    double userMicrosPerNotification = 0;
    double kernelMicrosPerNotification = 0;
    double loadCores = 0;  // this program's own CPU over the window
    double roomKb = 0;     // per room with its four members (measureMemory only)
    double idleConnectionKb = 0;
    int idleWelcomed = 0;
    double load = 0;  // the machine's one-minute load average at the window's end
    std::uint64_t errors = 0;
    std::uint64_t reconnects = 0;
};

// Sets the rooms up, lets them warm up for a second and counts for setup.seconds. `logTail`
// gives the servers' logs when the rooms do not come up.
Measured RunRooms(const RunSetup& setup, const std::string& logTail);

// One line of key=value figures on stdout.
void PrintMeasured(const char* kind, const char* target, int loops, const RunSetup& setup,
                   const Measured& measured);

// The one-minute load average (0 when unknown).
double LoadAverage();

}  // namespace Load
