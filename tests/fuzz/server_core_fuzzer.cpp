// Messages from a few connections into the room core. Whatever they say, the core must not crash
// or throw, and everything it sends must be a JSON object of the protocol's version with a type.
//
// Input: lines. A line's first byte picks the connection (its low two bits) and what happens
// (0x40: the connection closes, then opens again; 0x80: time moves on a second); the rest of the
// line is one message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "net/server_core.hpp"

namespace {

using Json = nlohmann::json;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

class CheckingSink final : public Net::ConnectionSink {
  public:
    void Send(Net::ConnectionId, Net::Frame frame) override {
        const Json message = Json::parse(*frame, nullptr, false);
        Require(message.is_object());
        Require(message.value("v", Json()) == 1);
        Require(message.contains("type") && message["type"].is_string());
    }
    void Close(Net::ConnectionId, const std::string&) override {}
};

// Small limits, so that short inputs reach them.
Net::ServerLimits Limits() {
    Net::ServerLimits limits;
    limits.maxMessageBytes = 2048;
    limits.maxPropertiesPerRoom = 8;
    limits.maxKeyLength = 16;
    limits.maxStringLength = 64;
    limits.maxArrayLength = 8;
    limits.maxRooms = 6;
    limits.maxMembersPerRoom = 4;
    limits.maxConnectionsPerAddress = 3;
    limits.maxNicknames = 6;
    limits.maxSendQueueBytes = 16 * 1024;
    limits.maxRoomPropertyBytes = 512;
    limits.maxLobbyPropertyBytes = 64;
    limits.maxRoomsPerAddress = 2;
    limits.maxRoomsPerNickname = 2;
    limits.maxInvisibleRooms = 3;
    limits.maxRoomListBytes = 300;
    limits.messageBurst = 40;
    limits.byteBurst = 4096;
    limits.maxRateLimited = 10;
    return limits;
}

constexpr int kConnections = 4;
const char* const kAddresses[kConnections] = {"10.0.0.1", "10.0.0.1", "10.0.0.2", "::1"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckingSink sink;
    Net::ServerCore core(Limits(), sink);
    double now = 0;
    core.SetSteadyClock([&now] { return now; });
    for (int i = 0; i < kConnections; ++i) {
        core.OnOpen(static_cast<Net::ConnectionId>(i + 1), kAddresses[i]);
    }
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        const std::size_t end = std::min(input.find('\n'), input.size());
        const std::string_view line = input.substr(0, end);
        input.remove_prefix(std::min(end + 1, input.size()));
        if (line.empty()) {
            continue;
        }
        const auto control = static_cast<std::uint8_t>(line[0]);
        const auto id = static_cast<Net::ConnectionId>((control & 0x3) + 1);
        if (control & 0x80) {
            now += 1;
        }
        if (control & 0x40) {
            core.OnClose(id);
            core.OnOpen(id, kAddresses[id - 1]);
        }
        core.OnMessage(id, line.substr(1));
        core.Flush();
    }
    for (int i = 0; i < kConnections; ++i) {
        core.OnClose(static_cast<Net::ConnectionId>(i + 1));
    }
    core.Flush();
    Require(core.ConnectionCount() == 0 && core.RoomCount() == 0);
    return 0;
}
