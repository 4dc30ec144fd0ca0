// Closing handshakes that are half done must never hold up a stop or a teardown: each case
// here used to wait out a grace period or a 30 s close timeout in full.

#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "net/ws/main_thread_queue.hpp"
#include "net/ws/recording_listener.hpp"
#include "net/ws/websocket_client_transport.hpp"
#include "net/ws/websocket_server.hpp"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Far below the waits these cases used to take, far above what a loaded machine needs.
constexpr auto kPrompt = std::chrono::seconds(5);

class CountingHandler : public Net::WebSocketServerHandler {
  public:
    void OnOpen(Net::ConnectionId, const std::string&) override { ++opens; }
    void OnMessage(Net::ConnectionId, std::string_view) override {}
    void OnClose(Net::ConnectionId) override { ++closes; }

    std::atomic<int> opens = 0;
    std::atomic<int> closes = 0;
};

// A masked client close frame with status 1000 (normal).
const std::string kClientClose("\x88\x82\0\0\0\0\x03\xE8", 8);

// Reads one unmasked frame the server sent; returns its opcode.
int ReadServerFrame(tcp::socket& socket) {
    unsigned char header[2];
    asio::read(socket, asio::buffer(header));
    std::string payload(header[1] & 0x7F, '\0');
    asio::read(socket, asio::buffer(payload));
    return header[0] & 0x0F;
}

Clock::duration TimedStop(Net::WebSocketServer& server) {
    const auto start = Clock::now();
    server.Stop();
    return Clock::now() - start;
}

class WebSocketShutdownTest : public ::testing::Test {
  protected:
    void StartServer(std::chrono::milliseconds grace) {
        Net::WebSocketServerOptions options;
        options.port = 0;
        options.shutdownGrace = grace;
        options.log = [](std::string_view) {};
        server = std::make_unique<Net::WebSocketServer>(options);
        server->Start(handler);
    }

    // A peer that has done the WebSocket handshake and speaks raw bytes afterwards.
    tcp::socket RawPeer() {
        websocket::stream<tcp::socket> ws(io);
        ws.next_layer().connect({asio::ip::make_address("127.0.0.1"), server->Port()});
        ws.handshake("127.0.0.1", "/");
        return std::move(ws.next_layer());
    }

    bool WaitFor(const std::function<bool()>& condition) {
        const auto deadline = Clock::now() + kPrompt;
        while (!condition() && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    asio::io_context io;
    CountingHandler handler;
    std::unique_ptr<Net::WebSocketServer> server;
};

TEST_F(WebSocketShutdownTest, StopDoesNotWaitForAPeerThatAnsweredTheCloseButKeepsTheSocket) {
    StartServer(std::chrono::seconds(60));
    tcp::socket peer = RawPeer();
    ASSERT_TRUE(WaitFor([&] { return handler.opens == 1; }));

    // The peer answers "server shutting down" with its own close and never closes TCP.
    auto answered = std::async(std::launch::async, [&] {
        EXPECT_EQ(ReadServerFrame(peer), 0x8);
        asio::write(peer, asio::buffer(kClientClose));
    });
    const auto took = TimedStop(*server);
    answered.wait();
    EXPECT_LT(took, kPrompt);
    EXPECT_EQ(handler.closes, 1);
}

TEST_F(WebSocketShutdownTest, StopDoesNotWaitForAPeerWhoseOwnCloseWasAnswered) {
    StartServer(std::chrono::seconds(60));
    tcp::socket peer = RawPeer();
    ASSERT_TRUE(WaitFor([&] { return handler.opens == 1; }));

    // The peer starts the closing handshake, reads the answer and then leaves the socket open.
    asio::write(peer, asio::buffer(kClientClose));
    EXPECT_EQ(ReadServerFrame(peer), 0x8);
    // The server closes its side at once rather than waiting for the peer's.
    char byte = 0;
    beast::error_code error;
    peer.read_some(asio::buffer(&byte, 1), error);
    EXPECT_EQ(error, asio::error::eof);
    EXPECT_TRUE(WaitFor([&] { return handler.closes == 1; }));

    EXPECT_LT(TimedStop(*server), kPrompt);
}

TEST_F(WebSocketShutdownTest, StopDropsAPeerThatNeverAnswersAfterTheGrace) {
    StartServer(std::chrono::milliseconds(200));
    tcp::socket silent = RawPeer();
    ASSERT_TRUE(WaitFor([&] { return handler.opens == 1; }));

    EXPECT_LT(TimedStop(*server), kPrompt);
    EXPECT_EQ(handler.closes, 1);
    // It was told why before the socket went.
    EXPECT_EQ(ReadServerFrame(silent), 0x8);
}

// The client side of the same fault: a transport destroyed while its close waits for an answer.
TEST(WebSocketClientTeardown, DestroyingATransportWhoseCloseIsUnansweredIsPrompt) {
    asio::io_context io;
    tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    const auto port = acceptor.local_endpoint().port();
    std::promise<void> closeArrived;
    std::promise<void> testDone;
    // A server that accepts and then ignores the client's close frame.
    std::thread mute([&] {
        websocket::stream<tcp::socket> ws(io);
        acceptor.accept(ws.next_layer());
        ws.accept();
        unsigned char header[2];
        asio::read(ws.next_layer(), asio::buffer(header));
        EXPECT_EQ(header[0] & 0x0F, 0x8);
        closeArrived.set_value();
        testDone.get_future().wait();
    });

    MainThreadQueue main;
    RecordingListener listener;
    auto client =
        std::make_unique<Net::WebSocketClientTransport>("127.0.0.1", port, main.Dispatcher());
    client->Open(listener);
    ASSERT_TRUE(main.RunUntil([&] { return listener.opened == 1; }));
    client->Close();
    auto arrived = closeArrived.get_future();
    ASSERT_EQ(arrived.wait_for(kPrompt), std::future_status::ready);

    const auto start = Clock::now();
    client.reset();
    EXPECT_LT(Clock::now() - start, kPrompt);
    testDone.set_value();
    mute.join();
}

}  // namespace
