// Two loops of one server with their posts in the test's hands, so that batches can be
// delivered late and in pieces, as threads may.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "net/server_loop.hpp"
#include "net/server_shared.hpp"
#include "server_core_fixture.hpp"

namespace NetTest {
namespace {

class TwoLoops : public ::testing::Test {
  protected:
    TwoLoops() {
        for (int loop = 0; loop < 2; ++loop) {
            loops.push_back(std::make_unique<Net::ServerLoop>(
                limits, shared, loop, 2, sink,
                [this](int target, std::vector<Net::LoopItem>&& items) {
                    for (auto& item : items) {
                        posted[target].push_back(std::move(item));
                    }
                }));
        }
    }

    Net::ServerLoop& Home(Net::ConnectionId id) { return *loops[Net::ServerLoop::HomeOf(id, 2)]; }

    void Send(Net::ConnectionId id, Json message) {
        message["v"] = 1;
        Home(id).OnMessage(id, message.dump());
    }
    // Ends a turn on both loops, then delivers what they posted, until nothing moves.
    void Settle() {
        for (int round = 0; round < 10; ++round) {
            for (auto& loop : loops) {
                loop->OnTurnEnd();
            }
            if (posted[0].empty() && posted[1].empty()) {
                return;
            }
            for (int loop = 0; loop < 2; ++loop) {
                std::vector<Net::LoopItem> items(std::make_move_iterator(posted[loop].begin()),
                                                 std::make_move_iterator(posted[loop].end()));
                posted[loop].clear();
                loops[loop]->Receive(std::move(items));
            }
        }
    }
    Net::ConnectionId Connect(Net::ConnectionId id, const std::string& nick) {
        Home(id).OnOpen(id, "1.2.3.4");
        Send(id, {{"type", "hello"}, {"nick", nick}});
        Settle();
        return id;
    }
    std::vector<Json> Props(Net::ConnectionId id) {
        std::vector<Json> found;
        for (const Json& message : sink.received[id]) {
            if (message.at("type") == "props") {
                found.push_back(message["props"]);
            }
        }
        return found;
    }

    Net::ServerLimits limits;
    Net::ServerShared shared{limits};
    RecordingSink sink;
    std::vector<std::unique_ptr<Net::ServerLoop>> loops;
    std::vector<Net::LoopItem> posted[2];
};

// Ids 1, 3 are homed on loop 0, ids 2, 4 on loop 1.
TEST_F(TwoLoops, MessagesOfAConnectionComingHomeKeepTheirOrder) {
    const auto far = Connect(2, "far");  // its room lives on loop 1
    Send(far, {{"type", "create"}, {"room", "away"}, {"maxPlayers", 4}});
    const auto near = Connect(3, "near");  // and this one's on loop 0
    Send(near, {{"type", "create"}, {"room", "home"}, {"maxPlayers", 4}});
    const auto c = Connect(1, "c");
    Send(c, {{"type", "join"}, {"room", "away"}});
    Settle();
    ASSERT_EQ(Home(c).Away(), 1u) << "c sits in a room of the other loop";
    Send(c, {{"type", "leave"}});
    Settle();

    // c asks for the room at home and writes twice. The join reaches loop 1, which sends c
    // home; the first write follows it; the second is read at home in between.
    Send(c, {{"type", "join"}, {"room", "home"}});
    Send(c, {{"type", "setProps"}, {"props", {{"n", 1}}}});
    loops[0]->OnTurnEnd();
    std::vector<Net::LoopItem> toFar = std::move(posted[1]);
    posted[1].clear();
    loops[1]->Receive(std::move(toFar));
    loops[1]->OnTurnEnd();
    std::vector<Net::LoopItem> back = std::move(posted[0]);
    posted[0].clear();
    ASSERT_EQ(back.size(), 2u) << "c itself, then its first write";
    loops[0]->Receive({std::move(back[0])});
    Send(c, {{"type", "setProps"}, {"props", {{"n", 2}}}});
    loops[0]->Receive({std::move(back[1])});
    Settle();

    EXPECT_EQ(Props(near), (std::vector<Json>{{{"n", 1}}, {{"n", 2}}}));
    EXPECT_EQ(Home(c).Away(), 0u);
}

TEST_F(TwoLoops, AConnectionWhoseSocketWentOnTheWayHomeIsLetGo) {
    const auto far = Connect(2, "far");
    Send(far, {{"type", "create"}, {"room", "away"}, {"maxPlayers", 4}});
    const auto near = Connect(3, "near");
    Send(near, {{"type", "create"}, {"room", "home"}, {"maxPlayers", 4}});
    const auto c = Connect(1, "c");
    Send(c, {{"type", "join"}, {"room", "away"}});
    Settle();
    Send(c, {{"type", "leave"}});
    Settle();
    Send(c, {{"type", "join"}, {"room", "home"}});
    loops[0]->OnTurnEnd();
    std::vector<Net::LoopItem> toFar = std::move(posted[1]);
    posted[1].clear();
    loops[1]->Receive(std::move(toFar));
    loops[1]->OnTurnEnd();
    Home(c).OnClose(c);  // before c arrives back
    Settle();

    EXPECT_EQ(loops[0]->Core().ConnectionCount() + loops[1]->Core().ConnectionCount(), 2u);
    // Its nickname is free for its owner again: nobody holds it.
    auto lock = shared.Lock();
    EXPECT_FALSE(shared.Bindings().Holder("c").has_value());
}

}  // namespace
}  // namespace NetTest
