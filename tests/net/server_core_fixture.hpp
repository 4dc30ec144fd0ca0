#pragma once

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "loop_group.hpp"
#include "net/server_core.hpp"

namespace NetTest {

using Json = nlohmann::json;

// Records what the core sends, per connection, parsed.
class RecordingSink : public Net::ConnectionSink {
  public:
    void Send(Net::ConnectionId id, Net::Frame frame) override {
        frames[id].push_back(frame);
        received[id].push_back(Json::parse(*frame));
    }
    void SendBatch(Net::ConnectionId id, std::span<const Net::Frame> batch) override {
        ++batches[id];
        ConnectionSink::SendBatch(id, batch);
    }
    void Close(Net::ConnectionId id, const std::string& reason) override { closed[id] = reason; }

    std::map<Net::ConnectionId, std::vector<Json>> received;
    std::map<Net::ConnectionId, std::vector<Net::Frame>> frames;
    std::map<Net::ConnectionId, int> batches;
    std::map<Net::ConnectionId, std::string> closed;
};

// The server as one core, or as four loops that must behave alike (the parameter: loops).
class ServerCoreTest : public ::testing::TestWithParam<int> {
  protected:
    explicit ServerCoreTest(Net::ServerLimits limits = {}) : core(limits, sink, GetParam()) {}

    // Opens a connection and says hello; returns its id.
    Net::ConnectionId Connect(const std::string& nick, const std::string& address = "1.2.3.4") {
        Net::ConnectionId id = ++lastId;
        core.OnOpen(id, address);
        Request(id, {{"type", "hello"}, {"nick", nick}, {"app", "2"}});
        return id;
    }

    void Request(Net::ConnectionId id, Json message) {
        message["v"] = 1;
        core.OnMessage(id, message.dump());
        core.Flush();
    }

    void Raw(Net::ConnectionId id, const std::string& text) {
        core.OnMessage(id, text);
        core.Flush();
    }

    // Messages of a type the connection received since the last Take.
    std::vector<Json> Take(Net::ConnectionId id, const std::string& type) {
        std::vector<Json> found;
        for (const Json& message : sink.received[id]) {
            if (message.at("type") == type) {
                found.push_back(message);
            }
        }
        return found;
    }

    void Clear() { sink.received.clear(); }

    Net::ConnectionId CreateRoom(const std::string& nick, Json create) {
        Net::ConnectionId id = Connect(nick);
        create["type"] = "create";
        if (!create.contains("maxPlayers")) {
            create["maxPlayers"] = 4;
        }
        Request(id, create);
        return id;
    }

    Net::ConnectionId JoinRoom(const std::string& nick, const std::string& room) {
        Net::ConnectionId id = Connect(nick);
        Request(id, {{"type", "join"}, {"room", room}});
        return id;
    }

    RecordingSink sink;
    LoopGroup core;
    Net::ConnectionId lastId = 0;
};

inline std::string LoopsName(const ::testing::TestParamInfo<int>& info) {
    return std::to_string(info.param) + (info.param == 1 ? "Loop" : "Loops");
}

}  // namespace NetTest

// Runs a suite of server tests against one loop and against four.
#define SERVER_LOOPS_SUITE(Suite) \
    INSTANTIATE_TEST_SUITE_P(Loops, Suite, ::testing::Values(1, 4), ::NetTest::LoopsName)
