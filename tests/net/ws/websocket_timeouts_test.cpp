// How long the WebSocket edge waits on a peer: the upgrade, idle pings, the per-address bound
// that counts sockets still in the upgrade. The room core runs behind it as in the daemon.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "net/server_core.hpp"
#include "net/ws/main_thread_queue.hpp"
#include "net/ws/recording_listener.hpp"
#include "net/ws/server_process.hpp"
#include "net/ws/websocket_client_transport.hpp"
#include "net/ws/websocket_core_handler.hpp"
#include "net/ws/websocket_server.hpp"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;
using nlohmann::json;
using std::chrono::milliseconds;

// A cardroom room server in this process.
class CoreServer {
  public:
    CoreServer(Net::ConnectionTimeouts timeouts, std::size_t perAddress) {
        Net::ServerLimits limits;
        limits.maxConnectionsPerAddress = perAddress;
        auto options = Net::WebSocketServerOptions::ForCore(limits);
        options.port = 0;
        options.timeouts = timeouts;
        options.log = [](std::string_view) {};
        _server = std::make_unique<Net::WebSocketServer>(options);
        _core = std::make_unique<Net::ServerCore>(limits, *_server);
        _handler = std::make_unique<Net::WebSocketCoreHandler>(*_core);
        _server->Start(*_handler);
    }
    ~CoreServer() { _server->Stop(); }

    std::uint16_t Port() const { return _server->Port(); }

  private:
    std::unique_ptr<Net::WebSocketServer> _server;
    std::unique_ptr<Net::ServerCore> _core;
    std::unique_ptr<Net::WebSocketCoreHandler> _handler;
};

// A TCP socket whose reads give up after a few seconds, so that a test never hangs.
tcp::socket Dial(asio::io_context& io, std::uint16_t port) {
    tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), port});
    timeval limit{5, 0};
    setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return socket;
}

// Whether the server closed the socket (rather than the read timing out).
bool ClosedByServer(tcp::socket& socket) {
    char byte = 0;
    beast::error_code error;
    while (!error) {
        socket.read_some(asio::buffer(&byte, 1), error);
    }
    return error == asio::error::eof || error == asio::error::connection_reset;
}

// A client that has done the upgrade and then only does what the test says: it answers no
// ping unless it reads.
struct RawPeer {
    RawPeer(asio::io_context& io, std::uint16_t port) : ws(Dial(io, port)) {
        ws.handshake("127.0.0.1", "/");
        ws.control_callback([this](websocket::frame_type kind, beast::string_view) {
            pings += kind == websocket::frame_type::ping;
        });
    }
    void Send(json message) {
        message["v"] = 1;
        ws.write(asio::buffer(message.dump()));
    }
    // The next text message, or an empty object when the connection ended.
    json Read() {
        beast::flat_buffer buffer;
        beast::error_code error;
        ws.read(buffer, error);
        if (error) {
            ended = error;
            return json::object();
        }
        return json::parse(beast::buffers_to_string(buffer.data()));
    }
    json ReadType(const std::string& type) {
        for (json message = Read(); !message.empty(); message = Read()) {
            if (message["type"] == type) {
                return message;
            }
        }
        return json::object();
    }

    websocket::stream<tcp::socket> ws;
    int pings = 0;
    beast::error_code ended;
};

TEST(WebSocketTimeouts, ASocketThatNeverUpgradesIsClosed) {
    CoreServer server({milliseconds(200), milliseconds(30000), milliseconds(30000)}, 64);
    asio::io_context io;
    tcp::socket silent = Dial(io, server.Port());
    tcp::socket partial = Dial(io, server.Port());
    asio::write(partial, asio::buffer(std::string("GET / HTTP/1.1\r\nHost: x\r\n")));
    EXPECT_TRUE(ClosedByServer(silent));
    EXPECT_TRUE(ClosedByServer(partial));
}

TEST(WebSocketTimeouts, SocketsInTheUpgradeCountAgainstTheAddressLimit) {
    CoreServer server({milliseconds(20000), milliseconds(30000), milliseconds(30000)}, 2);
    asio::io_context io;
    std::vector<tcp::socket> halfOpen;
    halfOpen.push_back(Dial(io, server.Port()));
    halfOpen.push_back(Dial(io, server.Port()));
    // Over the limit: upgraded only to hear why it is refused.
    RawPeer third(io, server.Port());
    json refusal = third.Read();
    EXPECT_EQ(refusal.value("code", ""), "tooManyConnections") << refusal.dump();
    EXPECT_EQ(refusal.value("ref", ""), "open");
    third.ReadType("never");
    EXPECT_TRUE(third.ended);
    // Twice the limit in the upgrade: the next socket is closed at once, long before the
    // upgrade timeout.
    halfOpen.push_back(Dial(io, server.Port()));
    halfOpen.push_back(Dial(io, server.Port()));
    tcp::socket fifth = Dial(io, server.Port());
    EXPECT_TRUE(ClosedByServer(fifth));
    // Once they go, the address is served again.
    halfOpen.clear();
    for (int attempt = 0; attempt < 100; ++attempt) {
        try {
            RawPeer peer(io, server.Port());
            peer.Send({{"type", "hello"}, {"nick", "late"}});
            if (peer.Read().value("type", "") == "welcome") {
                return;
            }
        } catch (const boost::system::system_error&) {
            // Dropped at once: the server has not yet seen all of them go.
        }
        std::this_thread::sleep_for(milliseconds(20));
    }
    ADD_FAILURE() << "the address stayed refused after its sockets closed";
}

TEST(WebSocketTimeouts, AnIdlePeerThatAnswersNoPingIsDropped) {
    CoreServer server({milliseconds(5000), milliseconds(100), milliseconds(200)}, 64);
    asio::io_context io;
    RawPeer frozen(io, server.Port());
    frozen.Send({{"type", "hello"}, {"nick", "sleeper"}});
    // It reads nothing from now on, as a stopped process would; then its end is read back.
    std::this_thread::sleep_for(milliseconds(800));
    frozen.ReadType("never");
    EXPECT_GE(frozen.pings, 1);
    EXPECT_TRUE(frozen.ended);
}

TEST(WebSocketTimeouts, AClientThatAnswersPingsStaysConnectedThroughManyOfThem) {
    CoreServer server({milliseconds(5000), milliseconds(50), milliseconds(100)}, 64);
    MainThreadQueue main;
    RecordingListener listener;
    Net::WebSocketClientTransport transport("127.0.0.1", server.Port(), main.Dispatcher());
    transport.Open(listener);
    transport.Send(json{{"v", 1}, {"type", "hello"}, {"nick", "awake"}}.dump());
    // Twenty ping periods with nothing sent by the client.
    EXPECT_FALSE(main.RunUntil([&] { return listener.closed > 0; }, milliseconds(1000)))
        << listener.reason;
    transport.Send(json{{"v", 1}, {"type", "create"}, {"maxPlayers", 2}}.dump());
    ASSERT_TRUE(main.RunUntil([&] {
        return listener.closed > 0 ||
               (!listener.messages.empty() &&
                json::parse(listener.messages.back()).value("type", "") == "joined");
    }));
    EXPECT_EQ(listener.closed, 0) << listener.reason;
}

TEST(WebSocketTimeouts, AFrozenHolderGivesWayToItsTokenAtOnce) {
    CoreServer server({milliseconds(5000), milliseconds(60000), milliseconds(60000)}, 64);
    asio::io_context io;
    RawPeer frozen(io, server.Port());
    frozen.Send({{"type", "hello"}, {"nick", "owner"}});
    const std::string token = frozen.Read().value("token", "");
    ASSERT_FALSE(token.empty());

    RawPeer stranger(io, server.Port());
    stranger.Send({{"type", "hello"}, {"nick", "owner"}});
    EXPECT_EQ(stranger.Read().value("code", ""), "nicknameInUse");
    RawPeer back(io, server.Port());
    back.Send({{"type", "hello"}, {"nick", "owner"}, {"token", token}});
    EXPECT_EQ(back.Read().value("type", ""), "welcome");
    frozen.ReadType("never");
    EXPECT_TRUE(frozen.ended);
}

// The daemon takes its timeouts from its command line.
TEST(WebSocketTimeouts, TheDaemonsTimeoutsAreItsFlags) {
    ServerProcess server(
        {"--upgrade-timeout-ms", "200", "--idle-ping-ms", "100", "--pong-timeout-ms", "200"});
    ASSERT_NE(server.Port(), 0) << server.Log();
    asio::io_context io;
    tcp::socket silent = Dial(io, server.Port());
    RawPeer frozen(io, server.Port());
    frozen.Send({{"type", "hello"}, {"nick", "sleeper"}});
    EXPECT_TRUE(ClosedByServer(silent));
    std::this_thread::sleep_for(milliseconds(800));
    frozen.ReadType("never");
    EXPECT_GE(frozen.pings, 1);
    EXPECT_TRUE(frozen.ended);
    EXPECT_NE(server.Log().find("no answer to a ping"), std::string::npos) << server.Log();
}

}  // namespace
