/*
 * Times joining a room in two ways over blocking WebSocket connections: on the node that holds the
 * room, and through another node that sends the client on. For each sample a creator opens a fresh
 * room on the owner, a second client joins it there, and a third asks the other node, follows the
 * redirect and joins with the ticket it was given. The clients act one after another on the
 * calling thread, so the probe's own joins do not compete. A failed step ends its sample and is
 * counted, and the next sample starts with a new room.
 */
#include "load/redirect_probe.hpp"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "net/ws/websocket_endpoint.hpp"

namespace Load {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// A blocking client: the probe measures one join at a time.
class ProbeClient {
  public:
    ProbeClient(asio::io_context& io, const tcp::endpoint& server) : _ws(io) {
        _ws.next_layer().connect(server);
        // Without this, Nagle's algorithm could hold back small messages and the delay would show
        // up in the measured times.
        _ws.next_layer().set_option(tcp::no_delay(true));
        _ws.handshake("127.0.0.1", "/");
        _ws.text(true);
    }

    void Send(const json& message) { _ws.write(asio::buffer(message.dump())); }

    // The next message of one of these types (the room list and the like go by).
    json Await(std::initializer_list<std::string_view> types) {
        for (;;) {
            // A read appends to the buffer, so the message before must be dropped first or the two
            // would be parsed as one text.
            _buffer.consume(_buffer.size());
            _ws.read(_buffer);
            const auto data = _buffer.cdata();
            // With exceptions turned off, text that is not JSON gives a discarded value; that is
            // no object, so its type becomes empty and the loop reads on. A closed connection does
            // throw, from the read above.
            json message =
                json::parse(std::string_view(static_cast<const char*>(data.data()), data.size()),
                            nullptr, false);
            const std::string type = message.is_object() ? message.value("type", "") : "";
            for (const std::string_view wanted : types) {
                if (type == wanted) {
                    return message;
                }
            }
        }
    }

    // Says hello; the token of a nickname seen for the first time.
    std::string Hello(const std::string& nick, const std::string& token = "") {
        json hello = {{"v", 1}, {"type", "hello"}, {"nick", nick}, {"app", "2"}};
        if (!token.empty()) {
            hello["token"] = token;
        }
        Send(hello);
        const json welcome = Await({"welcome", "error"});
        if (welcome.value("type", "") != "welcome") {
            throw std::runtime_error("hello refused: " + welcome.dump());
        }
        // A welcome without a token gives back the one passed in.
        return welcome.value("token", token);
    }

    void Close() {
        // Closes the TCP socket directly, without the WebSocket closing handshake, so no time goes
        // into waiting for the peer's reply.
        beast::error_code ignored;
        _ws.next_layer().close(ignored);
    }

  private:
    beast::websocket::stream<tcp::socket> _ws;
    beast::flat_buffer _buffer;
};

double MicrosSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

json Join(const std::string& room) {
    return {{"v", 1}, {"type", "join"}, {"room", room}};
}

// A room on the owner's node that the other node already knows of: the other answers
// redirect (or noSuchRoom while the room has not reached it yet).
std::optional<json> AwaitRedirect(ProbeClient& client, const std::string& room,
                                  Clock::time_point& sent) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Set again on each attempt, so the caller's time runs from the join that got the redirect
        // and leaves out the wait for the room to become known.
        sent = Clock::now();
        client.Send(Join(room));
        json answer = client.Await({"redirect", "joined", "joinFailed"});
        if (answer.value("type", "") == "redirect") {
            return answer;
        }
        // A hundred attempts with 20 ms after each give the other node at least two seconds before
        // the sample is given up.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

}  // namespace

// A sample can add a direct time and still fail on the redirected part, so the two vectors may
// differ in length and their entries must not be paired by index.
JoinTimes ProbeRedirects(const tcp::endpoint& owner, const tcp::endpoint& other,
                         const std::string& runName, int samples) {
    JoinTimes times;
    asio::io_context io;
    for (int i = 0; i < samples; ++i) {
        const std::string room = runName + "-probe-" + std::to_string(i);
        const std::string prefix = room + "-";
        try {
            // Stays in scope until the sample ends, which keeps its connection open while the
            // others join.
            ProbeClient creator(io, owner);
            creator.Hello(prefix + "c");
            creator.Send({{"v", 1}, {"type", "create"}, {"room", room}, {"maxPlayers", 4}});
            creator.Await({"joined"});

            ProbeClient direct(io, owner);
            direct.Hello(prefix + "d");
            // Connecting and the hello are done before the clock starts, so a direct time is the
            // join's round trip alone.
            const auto directSent = Clock::now();
            direct.Send(Join(room));
            if (direct.Await({"joined", "joinFailed"}).value("type", "") != "joined") {
                ++times.failures;
                continue;
            }
            times.direct.push_back(MicrosSince(directSent));

            auto traveller = std::make_unique<ProbeClient>(io, other);
            const std::string nick = prefix + "r";
            const std::string token = traveller->Hello(nick);
            Clock::time_point sent;
            const auto redirect = AwaitRedirect(*traveller, room, sent);
            if (!redirect) {
                ++times.failures;
                continue;
            }
            // What the client does by itself: leave this node, reach the room's, join there.
            traveller->Close();
            const auto address = Net::WebSocketEndpoint::Parse(redirect->value("address", ""));
            if (!address) {
                ++times.failures;
                continue;
            }
            // The new client is built before the assignment destroys the old one, so it is the
            // Close above that ends the first connection before the second opens. make_address
            // takes numeric addresses; a host name throws and the sample counts as failed.
            traveller = std::make_unique<ProbeClient>(
                io, tcp::endpoint(asio::ip::make_address(address->host), address->port));
            traveller->Hello(nick, token);
            json join = Join(room);
            join["ticket"] = redirect->value("ticket", "");
            traveller->Send(join);
            if (traveller->Await({"joined", "joinFailed"}).value("type", "") != "joined") {
                ++times.failures;
                continue;
            }
            // Covers the redirect's round trip, the new connection with its handshake, the second
            // hello and the join with the ticket.
            times.redirected.push_back(MicrosSince(sent));
        } catch (const std::exception& error) {
            std::cerr << "cardroom-load: join probe " << i << ": " << error.what() << '\n';
            ++times.failures;
        }
    }
    return times;
}

}  // namespace Load
