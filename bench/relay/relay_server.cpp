/*
 * Serves WebSocket clients from a single epoll loop and relays property writes between the members
 * of a room. Bytes go from OnReadable through the handshake or the frame reader to OnMessage,
 * which changes the room and queues frames; Run then flushes the connections marked dirty at the
 * end of the turn. Connections, rooms and the dirty list belong to the thread in Run and have no
 * lock; Stop only writes to an eventfd. Closed connections stay allocated until the turn ends, so
 * references and raw pointers held during it remain valid.
 */
#include "relay/relay_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <boost/beast/websocket/detail/hybi13.hpp>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "net/ws/websocket_frame_writer.hpp"
#include "relay/json_scan.hpp"

namespace Relay {

namespace {

using Writer = Net::WebSocketFrameWriter;
using Reader = Net::WebSocketFrameReader;

// The most asked of the socket in one read after the upgrade; epoll is level-triggered here, so
// whatever remains is reported again on the next turn.
constexpr std::size_t kReadChunk = 16 * 1024;
// Checked only while the blank line ending the request is still missing, so it bounds how much an
// unfinished request can pile up.
constexpr std::size_t kMaxHandshake = 8 * 1024;

// Call it right after the failing system call, before anything else can overwrite errno.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Finds a header by name, ignoring case, and trims spaces around its value. The search starts at
// the first line break, which passes over the request line. An absent header and a blank one both
// give an empty view; otherwise the view points into `request`.
std::string_view HeaderValue(std::string_view request, std::string_view name) {
    for (std::size_t at = request.find("\r\n"); at != std::string_view::npos;
         at = request.find("\r\n", at + 2)) {
        const std::string_view line = request.substr(at + 2, request.find("\r\n", at + 2) - at - 2);
        // The size test comes first so that line[name.size()] exists; the colon there keeps a
        // longer header name with the same beginning from matching.
        if (line.size() > name.size() && line[name.size()] == ':' &&
            std::equal(name.begin(), name.end(), line.begin(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
            std::string_view value = line.substr(name.size() + 1);
            while (!value.empty() && value.front() == ' ') {
                value.remove_prefix(1);
            }
            while (!value.empty() && value.back() == ' ') {
                value.remove_suffix(1);
            }
            return value;
        }
    }
    return {};
}

}  // namespace

RelayServer::RelayServer(const std::string& host, std::uint16_t port) {
    _listen = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (_listen < 0) {
        Fail("socket");
    }
    const int on = 1;
    // Lets a restarted relay bind a port whose old connections are still in TIME_WAIT.
    setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // Takes dotted addresses only and resolves no names, so "localhost" throws. Fail is not used
    // because inet_pton sets no errno for malformed text.
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        throw std::runtime_error("not an IPv4 address: " + host);
    }
    if (bind(_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(_listen, 4096) != 0) {
        Fail("listen on " + host);
    }
    socklen_t size = sizeof address;
    // With port 0 the real number is known only after bind, so it is read back for Port().
    getsockname(_listen, reinterpret_cast<sockaddr*>(&address), &size);
    _port = ntohs(address.sin_port);

    _wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    _epoll = epoll_create1(EPOLL_CLOEXEC);
    if (_wake < 0 || _epoll < 0) {
        Fail("epoll");
    }
    for (const int fd : {_listen, _wake}) {
        epoll_event event{};
        event.events = EPOLLIN;
        // The descriptor is the event's only tag; Run compares it with _wake and _listen before
        // looking it up among the connections.
        event.data.fd = fd;
        epoll_ctl(_epoll, EPOLL_CTL_ADD, fd, &event);
    }
}

RelayServer::~RelayServer() {
    // Connections that were closed earlier have left the map, so no descriptor is closed twice
    // here.
    for (auto& [fd, connection] : _connections) {
        close(fd);
    }
    for (const int fd : {_listen, _wake, _epoll}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void RelayServer::Run() {
    std::vector<epoll_event> events(512);
    for (;;) {
        const int count = epoll_wait(_epoll, events.data(), static_cast<int>(events.size()), -1);
        // A wait interrupted by a signal gives -1 with EINTR; the event loop below then runs zero
        // times and the wait is repeated.
        if (count < 0 && errno != EINTR) {
            Fail("epoll_wait");
        }
        for (int i = 0; i < count; ++i) {
            const int fd = events[static_cast<std::size_t>(i)].data.fd;
            const std::uint32_t what = events[static_cast<std::size_t>(i)].events;
            // The eventfd is not read, so it stays readable: a Stop that comes before Run still
            // ends it, and a later Run would return as well.
            if (fd == _wake) {
                return;
            }
            if (fd == _listen) {
                Accept();
                continue;
            }
            const auto found = _connections.find(fd);
            // An earlier event of the same batch may have closed this connection and taken it out
            // of the map.
            if (found == _connections.end()) {
                continue;
            }
            Connection& connection = *found->second;
            // Hang-ups and errors go through the read path too, where recv returns 0 or an error
            // and the connection gets closed.
            if (what & (EPOLLIN | EPOLLHUP | EPOLLERR)) {
                OnReadable(connection);
            }
            // OnReadable may have closed the connection. The reference is still good because
            // _closed owns the object until the end of the turn.
            if ((what & EPOLLOUT) && !connection.closed) {
                Flush(connection);
            }
        }
        // One send per connection and turn, as the room server does.
        for (Connection* connection : _dirty) {
            connection->dirty = false;
            if (!connection->closed) {
                Flush(*connection);
            }
        }
        _dirty.clear();
        // Must follow _dirty.clear(): this frees the connections that the dirty list may still
        // point at.
        _closed.clear();
    }
}

void RelayServer::Stop() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(_wake, &one, sizeof one);
}

void RelayServer::Accept() {
    // Takes all waiting connections in one go until accept4 fails, normally with EAGAIN. After
    // another error the level-triggered listener is reported again while clients wait.
    for (;;) {
        const int fd = accept4(_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            return;
        }
        const int on = 1;
        // Output is already gathered into one send per turn, so Nagle's algorithm could only delay
        // it.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        epoll_ctl(_epoll, EPOLL_CTL_ADD, fd, &event);
        _connections[fd] = std::move(connection);
    }
}

void RelayServer::OnReadable(Connection& connection) {
    // Until the upgrade the bytes are HTTP text, which the frame reader cannot take, so they
    // collect in `handshake`.
    if (!connection.upgraded) {
        char chunk[2048];
        const ssize_t bytes = recv(connection.fd, chunk, sizeof chunk, 0);
        if (bytes <= 0) {
            if (bytes == 0 || (errno != EAGAIN && errno != EINTR)) {
                Close(connection);
            }
            return;
        }
        connection.handshake.append(chunk, static_cast<std::size_t>(bytes));
        OnHandshake(connection, static_cast<std::size_t>(bytes));
        return;
    }
    auto room = connection.reader.Prepare(kReadChunk);
    const ssize_t bytes = recv(connection.fd, room.data(), room.size(), 0);
    if (bytes <= 0) {
        if (bytes == 0 || (errno != EAGAIN && errno != EINTR)) {
            Close(connection);
        }
        return;
    }
    connection.reader.Commit(static_cast<std::size_t>(bytes));
    // One read may hold several frames, so they are taken until the reader needs more bytes or a
    // message closes the connection.
    while (!connection.closed) {
        switch (connection.reader.Next()) {
            case Reader::Kind::NeedMore:
                return;
            case Reader::Kind::Text:
                OnMessage(connection, connection.reader.Payload());
                break;
            case Reader::Kind::Ping:
                Queue(connection, Writer::kPong, connection.reader.Payload());
                break;
            case Reader::Kind::Pong:
                break;
            case Reader::Kind::Close:
            case Reader::Kind::Error:
                Close(connection);
                return;
        }
    }
}

// Waits for the blank line that ends the request, then answers with 101 and switches the
// connection to frames. It runs after each read, so a request may arrive in pieces. A missing key,
// or one over 64 characters, closes the connection without an answer.
void RelayServer::OnHandshake(Connection& connection, std::size_t) {
    const auto end = connection.handshake.find("\r\n\r\n");
    if (end == std::string::npos) {
        if (connection.handshake.size() > kMaxHandshake) {
            Close(connection);
        }
        return;
    }
    // end + 2 keeps the line break of the last header. Both `request` and `key` point into
    // `handshake`, so it must not change until the accept value is computed.
    const std::string_view request(connection.handshake.data(), end + 2);
    const std::string_view key = HeaderValue(request, "Sec-WebSocket-Key");
    if (key.empty() || key.size() > 64) {
        Close(connection);
        return;
    }
    boost::beast::websocket::detail::sec_ws_accept_type accept;
    boost::beast::websocket::detail::make_sec_ws_accept(
        accept, boost::beast::string_view(key.data(), key.size()));
    // Goes straight into `out`, since Queue would wrap it in a frame. Being first in the buffer,
    // it reaches the client before any reply to the frames handled below.
    connection.out +=
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
        "Connection: Upgrade\r\nSec-WebSocket-Accept: ";
    connection.out.append(accept.data(), accept.size());
    connection.out += "\r\n\r\n";
    connection.upgraded = true;
    // Frames sent right behind the request belong to the reader.
    const std::size_t leftover = connection.handshake.size() - end - 4;
    if (leftover > 0) {
        auto room = connection.reader.Prepare(leftover);
        std::memcpy(room.data(), connection.handshake.data() + end + 4, leftover);
        connection.reader.Commit(leftover);
    }
    // Assigning a new string gives the buffer back, which clear() would keep for the life of the
    // connection.
    connection.handshake = std::string();
    if (!connection.dirty) {
        connection.dirty = true;
        _dirty.push_back(&connection);
    }
    // These bytes have already left the socket, so epoll will not report them; frames that came
    // with the request must be handled now.
    while (!connection.closed) {
        const auto kind = connection.reader.Next();
        if (kind == Reader::Kind::NeedMore) {
            return;
        }
        if (kind == Reader::Kind::Text) {
            OnMessage(connection, connection.reader.Payload());
        } else if (kind == Reader::Kind::Close || kind == Reader::Kind::Error) {
            Close(connection);
        }
    }
}

// Dispatches on the "type" field; unknown types and messages without one are ignored. Replies
// reuse pieces of the incoming text as they stand, escapes included, so they can go back between
// quotes without being encoded again.
void RelayServer::OnMessage(Connection& connection, std::string_view text) {
    const auto type = JsonScan::String(text, "type");
    if (!type) {
        return;
    }
    if (*type == "casProps" || *type == "setProps") {
        Room* room = connection.room;
        const auto props = JsonScan::Field(text, "props");
        if (room == nullptr || !props) {
            return;
        }
        const bool guarded = *type == "casProps";
        if (guarded) {
            // The step guard is the one condition the rooms it relays use.
            const auto expected = JsonScan::Field(text, "expected");
            // An expected step that is absent or not an integer compares unequal and refuses the
            // write. With the room at 7, two writes expecting 7 and setting 8 may arrive: the
            // first moves the room to 8, the second is dropped without a reply.
            if (!expected || JsonScan::Integer(*expected, "step") != room->step) {
                return;
            }
        }
        // The step is the only property a room remembers; the others are passed on and forgotten.
        // Props without an integer step leave it as it was.
        if (const auto step = JsonScan::Integer(*props, "step")) {
            room->step = *step;
        }
        _text.assign(R"({"v":1,"type":"props","actor":)");
        _text += std::to_string(connection.actor);
        _text += R"(,"props":)";
        _text.append(props->data(), props->size());
        _text += '}';
        for (Connection* member : room->members) {
            // A guarded write comes back to its writer as well, which tells it that the write won.
            // An unguarded one goes to the others, and the writer gets propsAck instead.
            if (guarded || member != &connection) {
                Queue(*member, Writer::kText, _text);
            }
        }
        if (!guarded) {
            Queue(connection, Writer::kText, R"({"v":1,"type":"propsAck"})");
        }
    } else if (*type == "hello") {
        const auto nick = JsonScan::String(text, "nick");
        Queue(connection, Writer::kText,
              R"({"v":1,"type":"welcome","nick":")" + std::string(nick.value_or("")) + "\"}");
    } else if (*type == "create" || *type == "join") {
        const auto name = JsonScan::String(text, "room");
        const bool create = *type == "create";
        // A connection is in one room at most and must leave it before entering another.
        if (!name || connection.room != nullptr) {
            return;
        }
        auto found = _rooms.find(std::string(*name));
        // Equal means failure: create with the room found, or join with none found. Otherwise
        // `found` is the room to join, or end() for one about to be created.
        if (create == (found != _rooms.end())) {
            Queue(connection, Writer::kText,
                  create ? R"({"v":1,"type":"createFailed","code":"roomExists"})"
                         : R"({"v":1,"type":"joinFailed","code":"noSuchRoom"})");
            return;
        }
        if (create) {
            auto room = std::make_unique<Room>();
            room->name = std::string(*name);
            if (const auto props = JsonScan::Field(text, "props")) {
                room->step = JsonScan::Integer(*props, "step").value_or(0);
            }
            // The map key copies room->name, which Leave uses later to erase the room.
            found = _rooms.emplace(room->name, std::move(room)).first;
        }
        Enter(connection, *found->second, create);
    } else if (*type == "leave") {
        Leave(connection);
        Queue(connection, Writer::kText, R"({"v":1,"type":"left"})");
    }
}

// Gives the connection the room's next actor number, counting from 1; numbers are not reused while
// the room exists, so the third to enter is 3 even if the first has left.
void RelayServer::Enter(Connection& connection, Room& room, bool created) {
    connection.room = &room;
    connection.actor = room.nextActor++;
    const std::string actor = std::to_string(connection.actor);
    for (Connection* member : room.members) {
        Queue(*member, Writer::kText, R"({"v":1,"type":"memberJoined","actor":)" + actor + "}");
    }
    // Added after the loop, so the newcomer gets `joined` but not its own memberJoined.
    room.members.push_back(&connection);
    Queue(connection, Writer::kText,
          R"({"v":1,"type":"joined","created":)" + std::string(created ? "true" : "false") +
              R"(,"actor":)" + actor + R"(,"room":{"name":")" + room.name +
              R"(","props":{"step":)" + std::to_string(room.step) + "}}}");
}

// Shared by the leave message and Close; does nothing outside a room. The connection is removed
// before the others are told, so nothing is queued for one that is closing.
void RelayServer::Leave(Connection& connection) {
    Room* room = connection.room;
    if (room == nullptr) {
        return;
    }
    connection.room = nullptr;
    std::erase(room->members, &connection);
    if (room->members.empty()) {
        // The last member takes the room with it: `room` dangles from here on, and a later join of
        // that name gets noSuchRoom.
        _rooms.erase(room->name);
        return;
    }
    const std::string left =
        R"({"v":1,"type":"memberLeft","actor":)" + std::to_string(connection.actor) + "}";
    for (Connection* member : room->members) {
        Queue(*member, Writer::kText, left);
    }
}

// Appends one frame to the connection's output without sending it. The payload is copied, so the
// caller may reuse its buffer, as OnMessage does with _text.
void RelayServer::Queue(Connection& connection, std::uint8_t opcode, std::string_view payload) {
    // The longest unmasked header is 2 bytes plus an 8-byte length.
    std::uint8_t header[10];
    const std::size_t size = Writer::EncodeHeader(opcode, payload.size(), header);
    connection.out.append(reinterpret_cast<const char*>(header), size);
    connection.out.append(payload);
    // The flag keeps a connection in the list once, however many frames a turn queues for it.
    if (!connection.dirty) {
        connection.dirty = true;
        _dirty.push_back(&connection);
    }
}

// Sends as much as the socket takes. If 3000 of 5000 bytes go out, outSent stays at 3000, EPOLLOUT
// is switched on, and the next call resumes from there.
void RelayServer::Flush(Connection& connection) {
    while (connection.outSent < connection.out.size()) {
        const ssize_t sent = send(connection.fd, connection.out.data() + connection.outSent,
                                  connection.out.size() - connection.outSent, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EAGAIN) {
                break;
            }
            if (errno == EINTR) {
                continue;
            }
            Close(connection);
            return;
        }
        connection.outSent += static_cast<std::size_t>(sent);
    }
    const bool pending = connection.outSent < connection.out.size();
    if (!pending) {
        connection.out.clear();
        connection.outSent = 0;
    }
    // EPOLLOUT is watched only while bytes are pending, as a writable socket would otherwise wake
    // the loop on every turn. Comparing with the last state saves an epoll_ctl call when nothing
    // changes.
    if (pending != connection.waitingWritable) {
        connection.waitingWritable = pending;
        epoll_event event{};
        event.events = EPOLLIN | (pending ? EPOLLOUT : 0u);
        event.data.fd = connection.fd;
        epoll_ctl(_epoll, EPOLL_CTL_MOD, connection.fd, &event);
    }
}

// Tells the room, closes the socket and moves the object from _connections to _closed. A second
// call does nothing, and output not yet sent is dropped, because Run skips closed connections.
void RelayServer::Close(Connection& connection) {
    if (connection.closed) {
        return;
    }
    connection.closed = true;
    Leave(connection);
    epoll_ctl(_epoll, EPOLL_CTL_DEL, connection.fd, nullptr);
    close(connection.fd);
    // Kept until the turn ends: the dirty list may still point at it.
    const auto found = _connections.find(connection.fd);
    _closed.push_back(std::move(found->second));
    // The entry must go now, since the system may give the same descriptor number to a connection
    // accepted later in this turn.
    _connections.erase(found);
}

}  // namespace Relay
