// Rooms the server runs, in the server core alone: the heap one such room takes (its game's
// true position, views, timers) beside the connections of its members, against a plain room
// holding the same seats.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include <nlohmann/json.hpp>

#include "net/server_core.hpp"

namespace {

// Swallows whatever the core sends, so the benchmark measures the core with no socket or event
// loop behind it.
class NullSink final : public Net::ConnectionSink {
  public:
    void Send(Net::ConnectionId, Net::Frame) override {}
    void Close(Net::ConnectionId, const std::string&) override {}
};

// Reads glibc's count of bytes in blocks currently allocated, not the size of the process, so
// memory that was freed again does not show up in a difference of two readings.
std::size_t HeapBytes() {
    return mallinfo2().uordblks;
}

// Rooms of four seats, one member each (seat 0) and three bots; authoritative rooms are dealt.
void RoomMemory(benchmark::State& state) {
    const bool authoritative = state.range(0) != 0;
    const int rooms = 1000;
    for (auto _ : state) {
        NullSink sink;
        Net::ServerLimits limits;
        // All 1000 connections come from one address and all their rooms are invisible, so each of
        // these limits has to lie above 1000 for the loops below to get through.
        limits.maxConnectionsPerAddress = 100000;
        limits.maxRoomsPerAddress = 100000;
        limits.maxInvisibleRooms = 100000;
        Net::ServerCore core(limits, sink);
        // The clock stands still at zero, so no time passes for the core between one message and
        // the next.
        core.SetSteadyClock([] { return 0.0; });
        for (int i = 1; i <= rooms; ++i) {
            core.OnOpen(static_cast<Net::ConnectionId>(i), "10.0.0.1");
            core.OnMessage(
                static_cast<Net::ConnectionId>(i),
                nlohmann::json{{"v", 2}, {"type", "hello"}, {"nick", "p" + std::to_string(i)}}
                    .dump());
        }
        core.Flush();
        // Taken once every connection is open and has said hello, so the memory of the connections
        // is in both readings and drops out of the difference.
        const std::size_t before = HeapBytes();
        for (int i = 1; i <= rooms; ++i) {
            const auto id = static_cast<Net::ConnectionId>(i);
            nlohmann::json create = {{"v", 2},
                                     {"type", "create"},
                                     {"maxPlayers", 4},
                                     {"visible", false},
                                     {"props", {{"game", 3}, {"speed", 0}}}};
            // The only difference between the two variants: the same create message, with or
            // without an authority object.
            if (authoritative)
                create["authority"] = {{"game", "cre"}, {"speed", 0}};
            core.OnMessage(id, create.dump());
            // Seat 0 gets the nickname its connection gave in hello, such as p7 for connection 7,
            // and the other three seats get -1.
            core.OnMessage(id, nlohmann::json{{"v", 2},
                                              {"type", "setProps"},
                                              {"props",
                                               {{"player0-ID", "p" + std::to_string(i)},
                                                {"player0-Name", "Player"},
                                                {"player1-ID", "-1"},
                                                {"player2-ID", "-1"},
                                                {"player3-ID", "-1"}}}}
                                   .dump());
            core.Flush();
        }
        const std::size_t after = HeapBytes();
        // Growth of 5,000,000 bytes over 1000 rooms would be reported as 5000.
        state.counters["bytes_per_room"] =
            static_cast<double>(after - before) / static_cast<double>(rooms);
        benchmark::DoNotOptimize(core.RoomCount());
    }
}

// Argument 0 measures plain rooms and 1 authoritative ones. One iteration is enough, since each
// builds a whole new server with 1000 rooms and overwrites the counter.
BENCHMARK(RoomMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
