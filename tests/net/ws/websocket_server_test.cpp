/*
 * Runs a WebSocketServer inside the test process and talks to it over loopback TCP. The fixture
 * starts it on a free port with small limits and an echo handler, which also takes text commands
 * to send a burst, flood the peer or close. Tests connect through the client transport, whose
 * events arrive while the test runs the main queue, or through a raw stream or socket when the
 * bytes must be malformed or left unread. Handler and log are filled from server threads, so
 * mutexes guard them and tests poll for what the server does on its own time.
 */
#include "net/ws/websocket_server.hpp"

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "net/ws/main_thread_queue.hpp"
#include "net/ws/recording_listener.hpp"
#include "net/ws/websocket_client_transport.hpp"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;

// Echoes every message; a few commands make it send bursts or close.
class EchoHandler : public Net::WebSocketServerHandler {
  public:
    // Not owned. The fixture sets it before Start, because callbacks use it without a check.
    Net::WebSocketServer* server = nullptr;

    void OnOpen(Net::ConnectionId id, const std::string& peer) override {
        std::lock_guard lock(mutex);
        open.insert(id);
        peers.push_back(peer);
    }
    void OnMessage(Net::ConnectionId id, std::string_view text) override {
        if (text.starts_with("burst:")) {
            // "burst:300" gives count 300 and sends m0 to m299, so the receiver can check both
            // number and order.
            const int count = std::stoi(std::string(text.substr(6)));
            for (int i = 0; i < count; ++i) {
                server->Send(id, std::make_shared<const std::string>("m" + std::to_string(i)));
            }
        } else if (text.starts_with("close:")) {
            server->Close(id, std::string(text.substr(6)));
        } else if (text == "flood") {
            // 200 sends share one 60000-byte string, 12 MB in total. That is far more than the 256
            // KiB send queue takes once the peer stops reading.
            auto big = std::make_shared<const std::string>(std::string(60000, 'f'));
            for (int i = 0; i < 200; ++i) {
                server->Send(id, big);
            }
        } else {
            server->Send(id, std::make_shared<const std::string>(text));
        }
    }
    void OnClose(Net::ConnectionId id) override {
        std::lock_guard lock(mutex);
        // erase returns 1 just for an id that is open, so a second close of the same connection,
        // or one without an open, fails the test.
        EXPECT_EQ(open.erase(id), 1u) << "closed twice or never opened";
        ++closes;
    }
    int Closes() {
        std::lock_guard lock(mutex);
        return closes;
    }

    std::mutex mutex;
    std::set<Net::ConnectionId> open;
    std::vector<std::string> peers;
    int closes = 0;
};

class WebSocketServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Net::WebSocketServerOptions options;
        // Port 0 lets the system choose a free port; tests ask server->Port() for it.
        options.port = 0;
        options.maxMessageBytes = 1024;
        options.maxQueuedBytes = 256 * 1024;
        options.log = [this](std::string_view line) {
            std::lock_guard lock(logMutex);
            log.emplace_back(line);
        };
        // The options go into the constructor, so a derived fixture has to change them before
        // that. SetUp runs after construction, which is why the virtual call reaches the derived
        // class.
        Adjust(options);
        server = std::make_unique<Net::WebSocketServer>(options);
        // Must come before Start: from then on a message can arrive and the handler sends through
        // this pointer.
        handler.server = server.get();
        server->Start(handler);
    }

    virtual void Adjust(Net::WebSocketServerOptions&) {}

    bool Logged(const std::string& part) {
        std::lock_guard lock(logMutex);
        for (const auto& line : log) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Waits (bounded) for a condition that the server thread makes true.
    static bool Eventually(const std::function<bool()>& condition) {
        // 1000 rounds of 5 ms give up after about five seconds. The condition is asked once more
        // at the end, so a change during the last pause still counts.
        for (int i = 0; i < 1000 && !condition(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return condition();
    }

    // A raw client that has done the handshake and speaks frames by hand afterwards.
    websocket::stream<tcp::socket> RawClient(asio::io_context& io) {
        // The stream refers to io, so the caller has to keep the io_context alive longer than the
        // returned client. All calls here block, and the handshake is complete on return.
        websocket::stream<tcp::socket> ws(io);
        ws.next_layer().connect({asio::ip::make_address("127.0.0.1"), server->Port()});
        ws.handshake("127.0.0.1", "/");
        return ws;
    }

    // Declared before the server, as are the log and its mutex. Members are destroyed in reverse
    // order, so all of them outlive the server whose threads use them.
    EchoHandler handler;
    std::mutex logMutex;
    std::vector<std::string> log;
    std::unique_ptr<Net::WebSocketServer> server;
    MainThreadQueue main;
};

TEST_F(WebSocketServerTest, MessagesRoundTripInOrderOneFramePerMessage) {
    RecordingListener listener;
    Net::WebSocketClientTransport client("127.0.0.1", server->Port(), main.Dispatcher());
    client.Open(listener);
    client.Send("hello");  // before the connection is up: queued
    client.Send("burst:300");
    // One echo of hello plus 300 burst messages make 301, which is why m0 is expected at index 1
    // below.
    ASSERT_TRUE(main.RunUntil([&] { return listener.messages.size() == 301; }));
    EXPECT_EQ(listener.opened, 1);
    EXPECT_EQ(listener.messages[0], "hello");
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(listener.messages[i + 1], "m" + std::to_string(i));
    }
    EXPECT_EQ(handler.peers, std::vector<std::string>{"127.0.0.1"});

    client.Close();
    ASSERT_TRUE(main.RunUntil([&] { return listener.closed == 1; }));
    // A close the client asked for itself gives the plain word, while one from the other side
    // starts with "closed by server".
    EXPECT_EQ(listener.reason, "closed");
    // The client can be done before the server's thread has called OnClose, so this is polled and
    // not checked at once.
    EXPECT_TRUE(Eventually([&] { return handler.Closes() == 1; }));
    EXPECT_TRUE(Logged("opened from 127.0.0.1"));
}

TEST_F(WebSocketServerTest, ServerCloseReachesTheClientWithItsReason) {
    RecordingListener listener;
    Net::WebSocketClientTransport client("127.0.0.1", server->Port(), main.Dispatcher());
    client.Open(listener);
    client.Send("before");
    client.Send("close:room is full");
    ASSERT_TRUE(main.RunUntil([&] { return listener.closed == 1; }));
    // The echo queued before the close still has to be delivered: closing must not drop messages
    // already accepted for sending.
    EXPECT_EQ(listener.messages, std::vector<std::string>{"before"});
    EXPECT_EQ(listener.reason, "closed by server: room is full");
    EXPECT_TRUE(Eventually([&] { return handler.Closes() == 1; }));
}

TEST_F(WebSocketServerTest, ConnectFailureIsReportedAsClosed) {
    // Asked for while the server is running. After Stop nothing listens on this port, so the
    // connect is refused.
    const auto port = server->Port();
    server->Stop();
    RecordingListener listener;
    Net::WebSocketClientTransport client("127.0.0.1", port, main.Dispatcher());
    client.Open(listener);
    ASSERT_TRUE(main.RunUntil([&] { return listener.closed == 1; }));
    EXPECT_EQ(listener.opened, 0);
    // Just the start is compared, since the rest of the text may differ between systems.
    EXPECT_TRUE(listener.reason.starts_with("connect failed")) << listener.reason;
}

TEST_F(WebSocketServerTest, BadPeersAreClosedWithACodeAndOthersKeepWorking) {
    struct Case {
        const char* name;
        std::string bytes;
        websocket::close_code code;
    };
    // Lengths are given explicitly because a string built from a plain literal would end at its
    // first zero byte. In the oversized case FE is the mask bit plus 126, meaning a 16-bit length
    // follows, and 07 D0 is 7 * 256 + 208 = 2000. No payload is sent, so the server has to refuse
    // on the announced length alone.
    const std::vector<Case> cases = {
        // Unmasked text frame.
        {"unmasked", std::string("\x81\x02hi", 4), websocket::close_code::protocol_error},
        // Masked binary frame.
        {"binary", std::string("\x82\x80\0\0\0\0", 6), websocket::close_code::unknown_data},
        // Text frame announcing 2000 bytes, over the 1024 limit.
        {"oversized", std::string("\x81\xFE\x07\xD0\0\0\0\0", 8), websocket::close_code::too_big},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asio::io_context io;
        auto ws = RawClient(io);
        // Written straight to the socket, past the websocket layer, which would mask and frame the
        // data correctly.
        asio::write(ws.next_layer(), asio::buffer(c.bytes));
        beast::flat_buffer buffer;
        beast::error_code error;
        ws.read(buffer, error);
        // error::closed means that a proper close frame arrived. A connection that was simply cut
        // would give another error and no code to compare.
        EXPECT_EQ(error, websocket::error::closed);
        EXPECT_EQ(ws.reason().code, c.code);
    }
    EXPECT_TRUE(Eventually([&] { return handler.Closes() == 3; }));
    EXPECT_TRUE(Logged("protocol error"));

    RecordingListener listener;
    Net::WebSocketClientTransport client("127.0.0.1", server->Port(), main.Dispatcher());
    client.Open(listener);
    client.Send("still here");
    ASSERT_TRUE(main.RunUntil([&] { return listener.messages.size() == 1; }));
}

TEST_F(WebSocketServerTest, PlainHttpIsRefused) {
    asio::io_context io;
    tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), server->Port()});
    // A valid HTTP request without the upgrade headers, so it is the missing handshake that gets
    // refused.
    asio::write(socket, asio::buffer(std::string("GET / HTTP/1.1\r\nHost: x\r\n\r\n")));
    std::string reply;
    beast::error_code error;
    // Reads until the connection ends, so it returns only because the server closes after its
    // reply. The end of the stream is reported through error, which is expected here.
    asio::read(socket, asio::dynamic_buffer(reply), error);
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 400")) << reply;
    EXPECT_EQ(handler.Closes(), 0);  // never opened, so never closed
}

TEST_F(WebSocketServerTest, PingIsAnsweredWithPong) {
    asio::io_context io;
    auto ws = RawClient(io);
    bool ponged = false;
    // The callback runs inside ws.read, when a control frame is met on the way to the next
    // message.
    ws.control_callback([&](websocket::frame_type kind, beast::string_view payload) {
        ponged = kind == websocket::frame_type::pong && payload == "are you there";
    });
    ws.ping("are you there");
    // The ping goes first, so its pong is due before the echo. The read that returns the echo has
    // then already passed the pong to the callback.
    ws.write(asio::buffer(std::string("echo")));
    beast::flat_buffer buffer;
    ws.read(buffer);
    EXPECT_TRUE(ponged);
    EXPECT_EQ(beast::buffers_to_string(buffer.data()), "echo");
}

TEST_F(WebSocketServerTest, ClientThatNeverReadsIsClosedWhenItsQueueOverflows) {
    asio::io_context io;
    auto ws = RawClient(io);
    // The client sends this one message and never reads, so the answers pile up in the server
    // until its queue limit is reached.
    ws.write(asio::buffer(std::string("flood")));
    ASSERT_TRUE(Eventually([&] { return handler.Closes() == 1; }));
    EXPECT_TRUE(Logged("send queue"));
}

TEST_F(WebSocketServerTest, ReservedCloseCodesAndTextThatIsNotUtf8AreNotEchoed) {
    // Masked with a zero key, so the payload bytes are written as they are.
    auto frame = [](char opcode, const std::string& payload) {
        // The first byte is the final-frame bit plus the opcode, the second the mask bit plus the
        // length. One length byte is enough up to 125 bytes, which is the most this helper can
        // frame.
        return std::string{static_cast<char>(0x80 | opcode),
                           static_cast<char>(0x80 | payload.size()),
                           0,
                           0,
                           0,
                           0} +
               payload;
    };
    auto closeWith = [&](std::uint16_t code) {
        // A close frame starts with its code, high byte first: 4000 is 0x0FA0 and goes out as 0F
        // A0.
        return frame(0x8, std::string{static_cast<char>(code >> 8), static_cast<char>(code)});
    };
    struct Case {
        std::string name;
        std::string bytes;
        std::uint16_t answer;
    };
    // C3 announces a two-byte character, but 28 is no continuation byte, so the text is broken
    // inside an otherwise valid frame.
    std::vector<Case> cases = {
        {"text not UTF-8", frame(0x1, "{\"v\":1,\"x\":\"\xC3\x28\"}"), 1007}};
    // None of these may appear in a close frame, some being reserved and others out of range. Each
    // must be answered with 1002, protocol error, instead of being sent back.
    for (std::uint16_t code : {0, 999, 1004, 1005, 1006, 1015, 2999, 5000, 65535}) {
        cases.push_back({"close " + std::to_string(code), closeWith(code), 1002});
    }
    // The counterpart: 4000 lies in the range left to applications, so it is valid and comes back
    // unchanged.
    cases.push_back({"close 4000", closeWith(4000), 4000});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asio::io_context io;
        auto ws = RawClient(io);
        asio::write(ws.next_layer(), asio::buffer(c.bytes));
        beast::flat_buffer buffer;
        beast::error_code error;
        ws.read(buffer, error);
        EXPECT_TRUE(error);
        EXPECT_EQ(ws.reason().code, c.answer);
    }
    // One connection was opened per case, so there must be as many closes as cases.
    EXPECT_TRUE(Eventually([&] { return handler.Closes() == static_cast<int>(cases.size()); }));
}

TEST_F(WebSocketServerTest, PeerThatPingsButNeverReadsItsPongsIsClosed) {
    asio::io_context io;
    auto ws = RawClient(io);
    std::string pings;
    for (int i = 0; i < 1000; ++i) {
        // 89 is a final ping frame and FD the mask bit plus 125, the longest payload a control
        // frame may have. With the 6 header bytes that is 131 bytes a frame and 131000 a batch,
        // sent 400 times.
        pings += std::string{'\x89', '\xFD', 0, 0, 0, 0} + std::string(125, 'p');
    }
    // 52 MB of pings: far more pongs than the kernel's buffers and the 256 KiB queue hold.
    beast::error_code error;
    // A write blocks while the server is not reading and fails once the connection is gone, so the
    // loop normally ends long before its 400 rounds.
    for (int i = 0; i < 400 && !error; ++i) {
        asio::write(ws.next_layer(), asio::buffer(pings), error);
    }
    EXPECT_TRUE(error) << "the server kept taking pings";
    EXPECT_TRUE(Eventually([&] { return handler.Closes() == 1; }));
    EXPECT_TRUE(Logged("bytes of pongs"));
}

class SlowReadingServerTest : public WebSocketServerTest {
  protected:
    void Adjust(Net::WebSocketServerOptions& options) override {
        // At 1000 bytes a second with a burst of 1000, one message of 900 bytes nearly uses up the
        // budget.
        options.readBytesPerSecond = 1000;
        options.readBurstBytes = 1000;
    }
};

TEST_F(SlowReadingServerTest, APeerOverItsReadBudgetIsReadOnlyOnceTheBudgetIsBack) {
    RecordingListener listener;
    Net::WebSocketClientTransport client("127.0.0.1", server->Port(), main.Dispatcher());
    client.Open(listener);
    // Each message is read on its own: the next goes once the last one came back.
    client.Send(std::string(900, 'a'));
    ASSERT_TRUE(main.RunUntil([&] { return listener.messages.size() == 1; }));
    client.Send(std::string(900, 'b'));  // read at once, leaving the budget in debt
    ASSERT_TRUE(main.RunUntil([&] { return listener.messages.size() == 2; }));
    // About 100 bytes of budget were left for the second message of 900, so some 800 are owed. At
    // 1000 bytes a second that takes roughly 0.8 seconds, well over the 300 ms during which
    // nothing may arrive.
    client.Send(std::string(900, 'c'));
    // Most of a second of budget is missing: it cannot come back soon.
    EXPECT_FALSE(main.RunUntil([&] { return listener.messages.size() == 3; },
                               std::chrono::milliseconds(300)));
    // The message was only delayed: it arrives, whole, once the budget is back.
    ASSERT_TRUE(main.RunUntil([&] { return listener.messages.size() == 3; }));
    EXPECT_EQ(listener.messages[2], std::string(900, 'c'));
}

TEST_F(WebSocketServerTest, StopClosesEveryConnectionAndTellsTheHandler) {
    RecordingListener first, second;
    Net::WebSocketClientTransport a("127.0.0.1", server->Port(), main.Dispatcher());
    Net::WebSocketClientTransport b("127.0.0.1", server->Port(), main.Dispatcher());
    a.Open(first);
    b.Open(second);
    a.Send("x");
    b.Send("y");
    // An echo from each side shows that both connections are open, so Stop has two of them to
    // close.
    ASSERT_TRUE(main.RunUntil([&] { return first.messages.size() + second.messages.size() == 2; }));
    server->Stop();
    // Checked without polling: by the time Stop returns, the handler must have been told of both
    // closes.
    EXPECT_EQ(handler.Closes(), 2);
    ASSERT_TRUE(main.RunUntil([&] { return first.closed + second.closed == 2; }));
    EXPECT_EQ(first.reason, "closed by server: server shutting down");
}

}  // namespace
