/*
 * Speaks the room protocol for one member and keeps a local copy of the room's properties. Connect
 * opens the transport, whose opening sends the hello; after that the caller creates or joins a
 * room and claims seats. Answers arrive in OnTransportMessage, which updates the view, the count
 * of unacknowledged writes and the failure text that the getters report.
 */
#include "sim/authority_member.hpp"

#include <utility>

#include "net/authority/seat_player.hpp"
#include "net/in_memory_network.hpp"
#include "net/messages/authority_request.hpp"
#include "net/protocol.hpp"

namespace Sim {

AuthorityMember::AuthorityMember(int index, std::string nickname)
    : _index(index), _nickname(std::move(nickname)) {}

AuthorityMember::~AuthorityMember() = default;

void AuthorityMember::Connect(Net::InMemoryNetwork& network, FrameSeen seen) {
    _seen = std::move(seen);
    // The network calls back only while it delivers, never inside a send: no queue needed.
    _transport = network.CreateTransport([](std::function<void()> task) { task(); });
    _transport->Open(*this);
}

// Adds the protocol version to a copy of the message; moves bypass this, as Send dumps their own
// JSON.
void AuthorityMember::Write(const nlohmann::json& message) {
    nlohmann::json versioned = message;
    versioned["v"] = Net::Protocol::HighestVersion;
    _transport->Send(versioned.dump());
}

void AuthorityMember::Create(const std::string& room, const std::string& game, int players) {
    Write({{"type", "create"},
           {"room", room},
           {"maxPlayers", players},
           {"lobbyProps", {"game", "speed"}},
           {"authority", Net::Messages::AuthorityRequest{game, 0}.ToJson()}});
}

void AuthorityMember::Join(const std::string& room) {
    Write({{"type", "join"}, {"room", room}});
}

// Seat 2 with holder "-1" writes player2-ID and player2-Name, both "-1", and leaves _seat alone,
// since only the member's own nickname sets it.
void AuthorityMember::Claim(int seat, const std::string& holder) {
    const std::string player = "player" + std::to_string(seat);
    const nlohmann::json props = {{player + "-ID", holder}, {player + "-Name", holder}};
    if (holder == _nickname)
        _seat = seat;
    ++_pendingWrites;
    // The writer hears an ack, not its own write: its view takes the write now.
    Net::Authority::ApplyProps(_view, props);
    Write({{"type", "setProps"}, {"props", props}});
}

void AuthorityMember::Send(const Net::Messages::MoveMessage& move) {
    _transport->Send(move.ToJson().dump());
}

// A step that is absent or not a 32-bit integer also gives -1, so -1 alone does not mean outside a
// room.
int AuthorityMember::Step() const {
    if (!_inRoom)
        return -1;
    const auto found = _view.find("step");
    const auto* step = found == _view.end() ? nullptr : std::get_if<std::int32_t>(&found->second);
    return step != nullptr ? *step : -1;
}

void AuthorityMember::OnTransportOpen() {
    Write({{"type", "hello"}, {"nick", _nickname}, {"app", "2"}});
}

void AuthorityMember::OnTransportMessage(const std::string& text) {
    ++_frames;
    const nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
    if (!message.is_object()) {
        _failure = "the server sent no JSON object: " + text;
        return;
    }
    // Runs before the view changes, so inside the watcher Step() still gives the step before this
    // frame.
    if (_seen)
        _seen(*this, text, message);
    const std::string type = message.value("type", "");
    if (type == "welcome") {
        _welcomed = true;
    } else if (type == "joined") {
        _inRoom = true;
        // Cleared so that no key of an earlier room survives; later props messages merge into this
        // view.
        _view.clear();
        Net::Authority::ApplyProps(_view, message.at("room").at("props"));
    } else if (type == "props") {
        Net::Authority::ApplyProps(_view, message.at("props"));
    } else if (type == "propsAck") {
        --_pendingWrites;
    } else if (type == "moveRefused") {
        ++_refused;
        _lastRefusal = text;
    } else if (type == "error" || type == "createFailed" || type == "joinFailed") {
        _failure = text;
    }
}

void AuthorityMember::OnTransportClosed(const std::string& reason) {
    _failure = "connection closed: " + reason;
}

}  // namespace Sim
