// The room server core alone: the cost of one property write and its notifications, with no
// sockets. The writes are the load program's: a step-guarded casProps of about 600 bytes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "net/server_core.hpp"

namespace {

constexpr int kSteps = 4096;  // writes cycle through these steps, so they can be made up front

class CountingSink final : public Net::ConnectionSink {
  public:
    void Send(Net::ConnectionId, Net::Frame frame) override {
        ++frames;
        bytes += frame->size();
    }
    void Close(Net::ConnectionId, const std::string&) override { ++closed; }

    std::size_t frames = 0;
    std::size_t bytes = 0;
    std::size_t closed = 0;
};

std::string Pile(int first, int count) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        const int card = (first + i) % 52;
        if (i > 0) {
            out += ',';
        }
        out += '"';
        out += std::to_string(card / 13);
        out += '-';
        out += std::to_string(card % 13);
        out += '"';
    }
    return out + "]";
}

// A game's write: step, state, current seat and four piles, guarded by the previous step.
std::string Write(const std::string& type, int step, bool guarded) {
    const int seat = step % 4;
    std::string text = R"({"v":1,"type":")" + type + R"(","props":{"step":)" +
                       std::to_string(step) + R"(,"state":)" + std::to_string(step % 7) +
                       R"(,"current":)" + std::to_string(seat) + R"(,"Deck":)" + Pile(step, 30) +
                       R"(,"Hand)" + std::to_string(seat) + R"(":)" + Pile(step + 30, 5) +
                       R"(,"Board":)" + Pile(step + 35, 12) + R"(,"Pile0":)" + Pile(step + 47, 29) +
                       "}";
    if (guarded) {
        text += R"(,"expected":{"step":)" + std::to_string((step + kSteps - 1) % kSteps) + "}";
    }
    return text + "}";
}

Net::ServerLimits Limits() {
    Net::ServerLimits limits;
    // Every member comes from one address and writes as fast as the loop turns.
    limits.maxConnectionsPerAddress = 1000000;
    limits.maxRoomsPerAddress = 1000000;
    limits.maxRoomsPerNickname = 1000000;
    limits.maxInvisibleRooms = 1000000;
    limits.newNicknamesPerAddressPerHour = 1000000;
    limits.messagesPerSecond = limits.messageBurst = 1000000000;
    limits.bytesPerSecond = limits.byteBurst = 1000000000000;
    return limits;
}

// Rooms of four members, each room's step at 0.
struct Rooms {
    explicit Rooms(int count) : core(Limits(), sink) {
        Net::ConnectionId id = 0;
        for (int room = 0; room < count; ++room) {
            for (int seat = 0; seat < 4; ++seat) {
                ++id;
                core.OnOpen(id, "127.0.0.1");
                core.OnMessage(id,
                               R"({"v":1,"type":"hello","nick":"n)" + std::to_string(id) + R"("})");
                const std::string name = std::to_string(room) + "r";
                if (seat == 0) {
                    core.OnMessage(id,
                                   R"({"v":1,"type":"create","room":")" + name +
                                       R"(","maxPlayers":4,"visible":false,"props":{"step":0}})");
                } else {
                    core.OnMessage(id, R"({"v":1,"type":"join","room":")" + name + R"("})");
                }
            }
            writers.push_back(id - 3);
        }
        core.Flush();
        sink.frames = 0;
        sink.bytes = 0;
    }

    CountingSink sink;
    Net::ServerCore core;
    std::vector<Net::ConnectionId> writers;  // a member of each room
};

// Closed loop as the server sees it: every room has one write per turn of the event loop.
void Writes(benchmark::State& state, const std::string& type, bool guarded) {
    const int roomCount = static_cast<int>(state.range(0));
    Rooms rooms(roomCount);
    std::vector<std::string> writes;
    for (int step = 0; step < kSteps; ++step) {
        writes.push_back(Write(type, step, guarded));
    }
    int step = 1;
    int room = 0;
    std::size_t messageBytes = 0;
    for (auto _ : state) {
        const std::string& text = writes[static_cast<std::size_t>(step)];
        messageBytes += text.size();
        rooms.core.OnMessage(rooms.writers[static_cast<std::size_t>(room)], text);
        if (++room == roomCount) {
            rooms.core.Flush();
            room = 0;
            step = (step + 1) % kSteps;
        }
    }
    rooms.core.Flush();
    if (rooms.sink.closed > 0) {
        state.SkipWithError("a connection was closed");
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(messageBytes));
    state.counters["frames_per_message"] = benchmark::Counter(
        static_cast<double>(rooms.sink.frames) / static_cast<double>(state.iterations()));
}

void CasWrite(benchmark::State& state) {
    Writes(state, "casProps", true);
}
void SetWrite(benchmark::State& state) {
    Writes(state, "setProps", false);
}

BENCHMARK(CasWrite)->Arg(100)->Arg(1000);
BENCHMARK(SetWrite)->Arg(100);
// Fixed counts for instruction counting under callgrind: the difference of the two runs
// divided by 20000 is the cost of one write.
BENCHMARK(CasWrite)->Name("CasWriteFixed10k")->Arg(100)->Iterations(10000);
BENCHMARK(CasWrite)->Name("CasWriteFixed30k")->Arg(100)->Iterations(30000);

}  // namespace

BENCHMARK_MAIN();
