/*
 * Runs short loads against real servers on the loopback address and checks that writes are applied
 * and passed on to the rooms' members. One test spreads rooms over two room servers, the other
 * uses the relay; both go through ShortRun and RunRooms and judge the same ratio.
 */
#include <gtest/gtest.h>

#include <thread>

#include "load/room_run.hpp"
#include "net/ws/room_server.hpp"
#include "relay/relay_server.hpp"

namespace {

using tcp = boost::asio::ip::tcp;

Net::ServerLimits OpenLimits() {
    Net::ServerLimits limits;
    limits.maxConnectionsPerAddress = 1000;
    limits.maxRoomsPerAddress = 1000;
    limits.maxInvisibleRooms = 1000;
    limits.messagesPerSecond = 1000000;
    limits.messageBurst = 1000000;
    limits.bytesPerSecond = 1000000000;
    limits.byteBurst = 1000000000;
    return limits;
}

tcp::endpoint Local(std::uint16_t port) {
    return {boost::asio::ip::make_address("127.0.0.1"), port};
}

Load::RunSetup ShortRun(std::vector<tcp::endpoint> servers) {
    Load::RunSetup setup;
    setup.rooms = 6;
    setup.seconds = 0.3;
    setup.rate = 0;
    setup.threads = 2;
    setup.servers = std::move(servers);
    return setup;
}

TEST(LoadRun, SpreadsRoomsOverEveryServerGiven) {
    const Net::ServerLimits limits = OpenLimits();
    std::vector<std::unique_ptr<Net::RoomServer>> servers;
    std::vector<tcp::endpoint> endpoints;
    for (int loops : {1, 2}) {
        auto options = Net::WebSocketServerOptions::ForCore(limits);
        options.host = "127.0.0.1";
        // Port 0 lets the system pick a free port, so Port is read after Start.
        options.port = 0;
        servers.push_back(std::make_unique<Net::RoomServer>(limits, options, loops));
        servers.back()->Start();
        endpoints.push_back(Local(servers.back()->Port()));
    }
    const Load::Measured measured = Load::RunRooms(ShortRun(endpoints), "");
    ASSERT_TRUE(measured.ready);
    EXPECT_EQ(measured.errors, 0u);
    EXPECT_GT(measured.writesPerSecond, 0);
    // Every applied write reaches the room's four members.
    EXPECT_NEAR(measured.notificationsPerSecond / measured.writesPerSecond, 4.0, 0.2);
    EXPECT_GT(measured.p99, 0);
    for (auto& server : servers) {
        // Summed over the loops, because a server's rooms need not reach each of its loops.
        std::uint64_t applied = 0;
        for (int loop = 0; loop < server->Loops(); ++loop) {
            applied += server->Stats(loop).writesApplied.Get();
        }
        EXPECT_GT(applied, 0u) << "a server without rooms";
        server->Stop();
    }
}

TEST(LoadRun, TheRelaySpeaksWhatTheRoomsExpect) {
    Relay::RelayServer relay("127.0.0.1", 0);
    // Run occupies its thread until Stop is called, hence a thread of its own.
    std::thread loop([&] { relay.Run(); });
    const Load::Measured measured = Load::RunRooms(ShortRun({Local(relay.Port())}), "");
    // Stopping and joining come before the assertions: a failed ASSERT returns at once, and
    // destroying a joinable thread ends the process.
    relay.Stop();
    loop.join();
    ASSERT_TRUE(measured.ready);
    EXPECT_EQ(measured.errors, 0u);
    EXPECT_GT(measured.writesPerSecond, 0);
    // One write of the four sent at once is applied; the rest are lost to the step guard.
    EXPECT_NEAR(measured.notificationsPerSecond / measured.writesPerSecond, 4.0, 0.2);
}

}  // namespace
