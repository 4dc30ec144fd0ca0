/*
 * Runs the client's side of a room server connection as a state machine: Disconnected, Opening,
 * Greeting, Lobby, Room. Requests check the state, send JSON and return whether they were sent;
 * the outcome comes later through Received, which parses the text and lets OnServerMessage update
 * the state and notify the listeners. A generation number, raised whenever a connection is begun
 * or given up, makes late events of an old transport harmless. Own property writes show locally at
 * once and wait in _pendingWrites until the server answers them.
 */
#include "net/online_room_service.hpp"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "net/messages/call_messages.hpp"
#include "net/messages/error_messages.hpp"
#include "net/messages/lobby_messages.hpp"
#include "net/messages/member_messages.hpp"
#include "net/messages/move_refused_message.hpp"
#include "net/messages/property_messages.hpp"
#include "net/messages/room_entry_messages.hpp"
#include "net/protocol.hpp"
#include "net/ws/websocket_endpoint.hpp"

namespace Net {

using Json = nlohmann::json;

// Passes transport events on with the generation it was made for, so the service can tell the
// present connection from an earlier one. It holds a plain reference, so the service must outlive
// it.
class OnlineRoomService::Link : public ClientTransportListener {
  public:
    Link(OnlineRoomService& service, std::uint64_t generation)
        : _service(service), _generation(generation) {}
    void OnTransportOpen() override { _service.Opened(_generation); }
    void OnTransportMessage(const std::string& text) override {
        _service.Received(_generation, text);
    }
    void OnTransportClosed(const std::string& reason) override {
        _service.Closed(_generation, reason);
    }

  private:
    OnlineRoomService& _service;
    std::uint64_t _generation;
};

OnlineRoomService::OnlineRoomService(ListenerList& listeners, Dispatcher dispatcher,
                                     TransportFactory factory)
    : _listeners(listeners), _dispatcher(std::move(dispatcher)), _factory(std::move(factory)) {}

OnlineRoomService::~OnlineRoomService() {
    if (_transport) {
        _transport->Close();
    }
}

// Does nothing unless disconnected. The token from an earlier Welcome is left in place and goes
// out with the next Hello.
void OnlineRoomService::Connect(const std::string& nickname, const std::string& appVersion) {
    if (_state != State::Disconnected) {
        return;
    }
    _nickname = nickname;
    _appVersion = appVersion;
    _state = State::Opening;
    ++_generation;
    // The old transport goes first so that it can no longer call the old link.
    _transport.reset();
    _link = std::make_unique<Link>(*this, _generation);
    _transport = _factory(_dispatcher);
    // State, generation and transport are all set by now, so an open reported from inside this
    // call would pass the checks in Opened and find a transport to send on.
    _transport->Open(*_link);
}

void OnlineRoomService::Disconnect() {
    if (_state == State::Disconnected) {
        return;
    }
    // Raised before Close, so that a close event caused by it no longer matches and is not
    // reported a second time through Lost.
    ++_generation;
    if (_transport) {
        _transport->Close();
    }
    _state = State::Disconnected;
    _room.reset();
    _actor = 0;
    _pendingWrites.clear();
    // Reported later on the main thread, so that the caller may finish what it does first
    // (for example switch to offline mode before a reconnect handler looks).
    _dispatcher([this, generation = _generation] {
        // If Connect was called in the meantime, the generation has moved on and the outdated
        // notice is dropped; otherwise it would look as if the new connection had failed.
        if (generation == _generation && _state == State::Disconnected) {
            _listeners.Notify([](RoomListener& l) { l.OnDisconnected("disconnected"); });
        }
    });
}

// Uses _transport without a test, so callers must first make sure of a state in which a connection
// exists.
void OnlineRoomService::Send(const Json& message) {
    _transport->Send(message.dump());
}

// True means the request went out, not that the room exists. The state stays Lobby until a joined
// message reaches EnterRoom; a refusal arrives as a failure message and is passed to
// OnCreateRoomFailed.
bool OnlineRoomService::CreateRoom(const std::optional<std::string>& name,
                                   const RoomOptions& options) {
    if (_state != State::Lobby) {
        return false;
    }
    Messages::Create create;
    create.room = name;
    create.code = options.joinCode;
    create.makeCode = options.makeJoinCode;
    create.maxPlayers = options.maxPlayers;
    create.visible = options.visible;
    create.open = options.open;
    create.props = Protocol::ToJson(options.properties);
    create.lobbyProps = options.lobbyProperties;
    create.authority = options.authority;
    Send(create.ToJson());
    return true;
}

bool OnlineRoomService::JoinRoom(const std::string& name, const std::string& code) {
    if (_state != State::Lobby) {
        return false;
    }
    // The ticket is left empty here; it is filled in only for a join that follows a redirect.
    Send(Messages::Join{name, code}.ToJson());
    return true;
}

bool OnlineRoomService::JoinRandomRoom(const PropertySet& expected, int maxPlayers) {
    if (_state != State::Lobby) {
        return false;
    }
    Send(Messages::JoinRandom{Protocol::ToJson(expected), maxPlayers}.ToJson());
    return true;
}

bool OnlineRoomService::LeaveRoom() {
    if (!InRoom()) {
        return false;
    }
    // The room stays in place until the server's "left" message arrives, so CurrentRoom does not
    // change during this call.
    Send(Messages::Leave{}.ToJson());
    return true;
}

bool OnlineRoomService::SetProperties(const PropertySet& properties) {
    if (!InRoom()) {
        return false;
    }
    Send(Messages::SetProps{properties}.ToJson());
    ApplyWrite(_room->properties, properties);
    // Each setProps sent adds exactly one entry, because answers remove entries from the front.
    // Queuing before the notice matters: a handler that writes again sends its message second and
    // must also be second in the queue.
    _pendingWrites.push_back(properties);
    _listeners.Notify([&properties](RoomListener& l) { l.OnPropertiesChanged(properties); });
    return true;
}

bool OnlineRoomService::SetProperties(const PropertySet& properties, const PropertySet& expected) {
    if (!InRoom()) {
        return false;
    }
    // The server may refuse a conditional write, so it is neither applied locally nor queued; the
    // room shows it once a props message brings it.
    Send(Messages::CasProps{properties, expected}.ToJson());
    return true;
}

bool OnlineRoomService::SetRoomFlags(std::optional<bool> visible, std::optional<bool> open) {
    if (!InRoom()) {
        return false;
    }
    Send(Messages::SetRoom{visible, open}.ToJson());
    return true;
}

bool OnlineRoomService::SetMaster(int actor) {
    if (!InRoom()) {
        return false;
    }
    Send(Messages::SetMaster{actor}.ToJson());
    return true;
}

bool OnlineRoomService::Call(const std::string& method, const std::vector<Value>& args,
                             std::optional<int> target) {
    if (!InRoom()) {
        return false;
    }
    Messages::CallRequest call{method, Json::array(), target};
    for (const Value& arg : args) {
        call.args.push_back(Protocol::ToJson(arg));
    }
    Send(call.ToJson());
    return true;
}

bool OnlineRoomService::SendMove(const Messages::MoveMessage& move) {
    // Moves make sense only where the server runs the game, so a room without an authority refuses
    // them.
    if (!InRoom() || !_room->authority) {
        return false;
    }
    Send(move.ToJson());
    return true;
}

void OnlineRoomService::SendPendingNow() {
    if (_transport) {
        _transport->Flush();
    }
}

void OnlineRoomService::Opened(std::uint64_t generation) {
    // Requiring Opening as well as the right generation keeps a repeated open event from sending a
    // second Hello.
    if (generation != _generation || _state != State::Opening) {
        return;
    }
    _state = State::Greeting;
    // Until the Welcome arrives the state is Greeting, in which the room requests above return
    // false.
    Send(Messages::Hello{_nickname, _appVersion, _token}.ToJson());
}

void OnlineRoomService::Closed(std::uint64_t generation, const std::string& reason) {
    if (generation != _generation) {
        return;
    }
    Lost(reason);
}

// Ends the connection from the server's or the transport's side. Unlike Disconnect, it notifies
// within the call, and with the given reason.
void OnlineRoomService::Lost(const std::string& reason) {
    // Raised first, so the Close below cannot come back through Closed and report the loss twice.
    ++_generation;
    if (_transport) {
        _transport->Close();
    }
    _state = State::Disconnected;
    _room.reset();
    _actor = 0;
    _pendingWrites.clear();
    _listeners.Notify([&reason](RoomListener& l) { l.OnDisconnected(reason); });
}

void OnlineRoomService::Received(std::uint64_t generation, const std::string& text) {
    if (generation != _generation) {
        return;
    }
    // With exceptions turned off, broken text gives a discarded value, which is tested next. Valid
    // JSON that is not an object, such as 5 or [], is refused too.
    Json message = Json::parse(text, nullptr, false);
    if (message.is_discarded() || !message.is_object()) {
        _listeners.Notify([](RoomListener& l) {
            l.OnError(ErrorCode::BadMessage, "unreadable message from the server");
        });
        return;
    }
    try {
        // A missing field or wrong type throws from deep inside and ends up in the handler below
        // as an OnError; the connection stays open and the next message is read as usual.
        OnServerMessage(message);
    } catch (const std::exception& error) {  // a malformed server message, not a listener
        std::string what = std::string("bad message from the server: ") + error.what();
        _listeners.Notify([&what](RoomListener& l) { l.OnError(ErrorCode::BadMessage, what); });
    }
}

namespace {

// A server message whose fields are missing or of the wrong kind.
std::runtime_error Unreadable(const std::string& type) {
    return std::runtime_error("unreadable " + type);
}

// Turns the empty optional of FromJson into an exception, so the branches of OnServerMessage can
// use the result without testing it. The type serves only for the error text.
template <class Message>
Message Read(const Json& message, const std::string& type) {
    auto read = Message::FromJson(message);
    if (!read) {
        throw Unreadable(type);
    }
    return std::move(*read);
}

}  // namespace

// Picks the branch by the "type" field; a message without one throws. Branches before the InRoom
// test also work outside a room, those after it use _room directly, so a new room message belongs
// below that test. In a room an unknown type falls through without effect.
void OnlineRoomService::OnServerMessage(const Json& message) {
    const std::string type = message.at("type").get<std::string>();
    if (type == Messages::Welcome::kType) {
        // A Welcome without a token leaves the one already held in place.
        if (auto token = Read<Messages::Welcome>(message, type).token) {
            _token = std::move(*token);
        }
        _state = State::Lobby;
        if (_redirected) {
            // On the room's node: straight on to the seat kept there, the lobby unseen.
            Messages::Join join{_redirected->room, _redirected->code, _redirected->ticket};
            // The join holds its own copies by now. Without the reset, the next Welcome would try
            // to take the same seat again.
            _redirected.reset();
            Send(join.ToJson());
            return;
        }
        _listeners.Notify([](RoomListener& l) { l.OnLobbyJoined(); });
    } else if (type == Messages::RoomList::kType) {
        ReadRoomList(Read<Messages::RoomList>(message, type));
    } else if (type == Messages::Joined::kType) {
        EnterRoom(Read<Messages::Joined>(message, type));
    } else if (Messages::Failed::IsFailure(type)) {
        const auto failed = Read<Messages::Failed>(message, type);
        _listeners.Notify([&failed](RoomListener& l) {
            if (failed.type == Messages::Failed::kCreateFailed) {
                l.OnCreateRoomFailed(failed.code, failed.message);
            } else if (failed.type == Messages::Failed::kJoinFailed) {
                l.OnJoinRoomFailed(failed.code, failed.message);
            } else {
                l.OnJoinRandomFailed(failed.code, failed.message);
            }
        });
    } else if (type == "redirect") {
        FollowRedirect(message);
    } else if (type == Messages::Error::kType) {
        const auto error = Read<Messages::Error>(message, type);
        // A refused Hello leaves no session to go on with, so it counts as a lost connection, and
        // its code and text become the reason.
        if (error.ref == Messages::Hello::kType) {
            Lost(std::string(ToString(error.code)) + ": " + error.message);
            return;
        }
        // The refused write is the oldest unanswered one. Left in the queue, it would be laid over
        // every later props message, and the following acknowledgement would remove the wrong
        // entry.
        if (error.ref == Messages::SetProps::kType && !_pendingWrites.empty()) {
            _pendingWrites.pop_front();
        }
        _listeners.Notify([&error](RoomListener& l) { l.OnError(error.code, error.message); });
    } else if (!InRoom()) {
        return;  // room traffic that crossed our leaving
    } else if (type == Messages::MoveRefusedMessage::kType) {
        const auto refused = Read<Messages::MoveRefusedMessage>(message, type);
        _listeners.Notify([&refused](RoomListener& l) { l.OnMoveRefused(refused); });
    } else if (type == Messages::Props::kType) {
        // For example, our score=5 is still unanswered when another member's score=3 arrives: 3 is
        // applied, then 5 again, so the local room does not flicker back. Listeners are given the
        // server's change as it came, here score=3.
        const PropertySet changed = Read<Messages::Props>(message, type).props;
        ApplyWrite(_room->properties, changed);
        // The server applies our unacknowledged writes after this one.
        for (const PropertySet& pending : _pendingWrites) {
            ApplyWrite(_room->properties, pending);
        }
        _listeners.Notify([&changed](RoomListener& l) { l.OnPropertiesChanged(changed); });
    } else if (type == Messages::PropsAck::kType) {
        // Acknowledgements carry no identification, so order alone links them to writes: with A
        // and B waiting, the first one removes A and B stays.
        if (!_pendingWrites.empty()) {
            _pendingWrites.pop_front();
        }
    } else if (type == Messages::MemberJoined::kType) {
        const auto joined = Read<Messages::MemberJoined>(message, type);
        Member member{joined.actor, joined.nick};
        _room->members.push_back(member);
        _listeners.Notify([&member](RoomListener& l) { l.OnMemberJoined(member); });
    } else if (type == Messages::MemberLeft::kType) {
        const int actor = Read<Messages::MemberLeft>(message, type).actor;
        const Member* found = _room->FindMember(actor);
        // Copied before the erase, because found points into the vector being changed. An actor
        // that is not in the list is still reported, with an empty nickname.
        Member member = found ? *found : Member{actor, ""};
        std::erase_if(_room->members, [actor](const Member& m) { return m.actor == actor; });
        _listeners.Notify([&member](RoomListener& l) { l.OnMemberLeft(member); });
    } else if (type == Messages::Master::kType) {
        // The new number is stored even if no such member is known; the notice then carries that
        // number and an empty nickname.
        _room->masterActor = Read<Messages::Master>(message, type).actor;
        const Member* found = _room->Master();
        Member master = found ? *found : Member{_room->masterActor, ""};
        _listeners.Notify([&master](RoomListener& l) { l.OnMasterSwitched(master); });
    } else if (type == Messages::RoomChanged::kType) {
        const auto changed = Read<Messages::RoomChanged>(message, type);
        // Only the two flags are updated; listeners get no notice of this change.
        _room->visible = changed.visible;
        _room->open = changed.open;
    } else if (type == Messages::CallNotice::kType) {
        const auto notice = Read<Messages::CallNotice>(message, type);
        RemoteCall call;
        call.method = notice.method;
        for (const Json& arg : notice.args) {
            call.args.push_back(Protocol::ValueFromJson(arg));
        }
        const Member* found = _room->FindMember(notice.sender);
        // The sender may no longer be in the list; the call is still delivered, with its actor
        // number and an empty nickname.
        call.sender = found ? *found : Member{notice.sender, ""};
        _listeners.Notify([&call](RoomListener& l) { l.OnRemoteCall(call); });
    } else if (type == Messages::Left::kType) {
        // Everything tied to the room is cleared and the state is Lobby before the notice, so a
        // handler may create or join another room right away.
        _room.reset();
        _actor = 0;
        _pendingWrites.clear();
        _state = State::Lobby;
        _listeners.Notify([](RoomListener& l) { l.OnRoomLeft(); });
    }
}

// The room is on another node of the server's cluster, a seat kept there: the connection moves
// to that node, says hello with the same nickname and token and joins with the ticket. The user
// sees only the join's answer.
void OnlineRoomService::FollowRedirect(const Json& message) {
    const auto endpoint = WebSocketEndpoint::Parse(message.value("address", ""));
    // These tests come before anything is changed, so a redirect that cannot be followed leaves
    // the present connection in the lobby and is reported as a failed join.
    if (!_redirectFactory || !endpoint || endpoint->port == 0 || _state != State::Lobby) {
        _listeners.Notify([](RoomListener& l) {
            l.OnJoinRoomFailed(ErrorCode::NoSuchRoom,
                               "the room is on a server this client cannot reach");
        });
        return;
    }
    // Kept across the change of connection; the Welcome from the new node picks it up.
    _redirected = RedirectedJoin{message.value("room", ""), message.value("code", ""),
                                 message.value("ticket", "")};
    // Makes events of the old connection count as outdated, so closing it does not reach the
    // listeners as a disconnect.
    ++_generation;
    if (_transport) {
        _transport->Close();
    }
    _transport.reset();
    // The list came from the old connection; held entries would otherwise take part in the page
    // check of ReadRoomList.
    _roomList.clear();
    _state = State::Opening;
    _link = std::make_unique<Link>(*this, _generation);
    _transport = _redirectFactory(_dispatcher, endpoint->host, endpoint->port);
    _transport->Open(*_link);
}

// A first page replaces the list; a later one continues it when it follows what is held (a
// page of an older list is dropped: the server sends a new first page whenever it changes).
void OnlineRoomService::ReadRoomList(Messages::RoomList list) {
    // With 50 rooms held, a page from 50 is appended, while one from 20 or 100 is dropped without
    // a notice.
    if (list.from != 0 && list.from != _roomList.size()) {
        return;
    }
    if (list.from == 0) {
        _roomList.clear();
    }
    // Asking again after an empty page would send the same request with the same offset, possibly
    // without end.
    const bool brought = !list.rooms.empty();
    _roomList.insert(_roomList.end(), std::make_move_iterator(list.rooms.begin()),
                     std::make_move_iterator(list.rooms.end()));
    // The rest, a page at a time, while the server has more and this page brought some.
    if (list.more > 0 && brought && _state == State::Lobby) {
        // The number of rooms now held is the offset of the next page: 50 held and 50 brought ask
        // from 100.
        Send(Messages::ListRooms{_roomList.size()}.ToJson());
    }
    _listeners.Notify([](RoomListener& l) { l.OnRoomListUpdated(); });
}

// Taken by value so that its strings can be moved out.
void OnlineRoomService::EnterRoom(Messages::Joined joined) {
    Room entered;
    entered.name = std::move(joined.name);
    entered.maxPlayers = joined.maxPlayers;
    entered.visible = joined.visible;
    entered.open = joined.open;
    entered.masterActor = joined.master;
    for (Messages::Joined::Member& member : joined.members) {
        entered.members.push_back({member.actor, std::move(member.nick)});
    }
    // The room is built apart and stored only when complete, so an exception during this
    // conversion leaves _room and the state as they were.
    entered.properties = Protocol::PropertiesFromJson(joined.props);
    entered.joinCode = std::move(joined.code);
    entered.authority = std::move(joined.authority);
    _room = std::move(entered);
    _actor = joined.actor;
    // Writes made in an earlier room must not be laid over this one's properties.
    _pendingWrites.clear();
    // Set before the notices, so a handler of OnRoomCreated or OnRoomJoined can already write
    // properties or make calls.
    _state = State::Room;
    if (joined.created) {
        _listeners.Notify([](RoomListener& l) { l.OnRoomCreated(); });
    }
    _listeners.Notify([](RoomListener& l) { l.OnRoomJoined(); });
}

}  // namespace Net
