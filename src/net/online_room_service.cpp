#include "net/online_room_service.hpp"

#include <nlohmann/json.hpp>

#include "net/protocol.hpp"

namespace Net {

using Json = nlohmann::json;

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
    _transport->Open(*_link);
}

void OnlineRoomService::Disconnect() {
    if (_state == State::Disconnected) {
        return;
    }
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
        if (generation == _generation && _state == State::Disconnected) {
            _listeners.Notify([](RoomListener& l) { l.OnDisconnected("disconnected"); });
        }
    });
}

void OnlineRoomService::Send(Json message) {
    message["v"] = Protocol::Version;
    _transport->Send(message.dump());
}

bool OnlineRoomService::CreateRoom(const std::optional<std::string>& name,
                                   const RoomOptions& options) {
    if (_state != State::Lobby) {
        return false;
    }
    Json message = {{"type", "create"},
                    {"maxPlayers", options.maxPlayers},
                    {"visible", options.visible},
                    {"open", options.open},
                    {"props", Protocol::ToJson(options.properties)},
                    {"lobbyProps", options.lobbyProperties}};
    if (name) {
        message["room"] = *name;
    }
    if (!options.joinCode.empty()) {
        message["code"] = options.joinCode;
    } else if (options.makeJoinCode) {
        message["code"] = true;
    }
    Send(std::move(message));
    return true;
}

bool OnlineRoomService::JoinRoom(const std::string& name, const std::string& code) {
    if (_state != State::Lobby) {
        return false;
    }
    Json message = {{"type", "join"}, {"room", name}};
    if (!code.empty()) {
        message["code"] = code;
    }
    Send(std::move(message));
    return true;
}

bool OnlineRoomService::JoinRandomRoom(const PropertySet& expected, int maxPlayers) {
    if (_state != State::Lobby) {
        return false;
    }
    Send({{"type", "joinRandom"},
          {"expected", Protocol::ToJson(expected)},
          {"maxPlayers", maxPlayers}});
    return true;
}

bool OnlineRoomService::LeaveRoom() {
    if (!InRoom()) {
        return false;
    }
    Send({{"type", "leave"}});
    return true;
}

bool OnlineRoomService::SetProperties(const PropertySet& properties) {
    if (!InRoom()) {
        return false;
    }
    Send({{"type", "setProps"}, {"props", Protocol::ToJson(properties)}});
    ApplyWrite(_room->properties, properties);
    _pendingWrites.push_back(properties);
    _listeners.Notify([&properties](RoomListener& l) { l.OnPropertiesChanged(properties); });
    return true;
}

bool OnlineRoomService::SetProperties(const PropertySet& properties, const PropertySet& expected) {
    if (!InRoom()) {
        return false;
    }
    Send({{"type", "casProps"},
          {"props", Protocol::ToJson(properties)},
          {"expected", Protocol::ToJson(expected)}});
    return true;
}

bool OnlineRoomService::SetRoomFlags(std::optional<bool> visible, std::optional<bool> open) {
    if (!InRoom()) {
        return false;
    }
    Json message = {{"type", "setRoom"}};
    if (visible) {
        message["visible"] = *visible;
    }
    if (open) {
        message["open"] = *open;
    }
    Send(std::move(message));
    return true;
}

bool OnlineRoomService::SetMaster(int actor) {
    if (!InRoom()) {
        return false;
    }
    Send({{"type", "setMaster"}, {"actor", actor}});
    return true;
}

bool OnlineRoomService::Call(const std::string& method, const std::vector<Value>& args,
                             std::optional<int> target) {
    if (!InRoom()) {
        return false;
    }
    Json list = Json::array();
    for (const Value& arg : args) {
        list.push_back(Protocol::ToJson(arg));
    }
    Json message = {{"type", "call"}, {"method", method}, {"args", std::move(list)}};
    if (target) {
        message["target"] = *target;
    }
    Send(std::move(message));
    return true;
}

void OnlineRoomService::SendPendingNow() {
    if (_transport) {
        _transport->Flush();
    }
}

void OnlineRoomService::Opened(std::uint64_t generation) {
    if (generation != _generation || _state != State::Opening) {
        return;
    }
    _state = State::Greeting;
    Json hello = {{"type", "hello"}, {"nick", _nickname}, {"app", _appVersion}};
    if (!_token.empty()) {
        hello["token"] = _token;
    }
    Send(std::move(hello));
}

void OnlineRoomService::Closed(std::uint64_t generation, const std::string& reason) {
    if (generation != _generation) {
        return;
    }
    Lost(reason);
}

void OnlineRoomService::Lost(const std::string& reason) {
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
    Json message = Json::parse(text, nullptr, false);
    if (message.is_discarded() || !message.is_object()) {
        _listeners.Notify([](RoomListener& l) {
            l.OnError(ErrorCode::BadMessage, "unreadable message from the server");
        });
        return;
    }
    try {
        OnServerMessage(message);
    } catch (const std::exception& error) {  // a malformed server message, not a listener
        std::string what = std::string("bad message from the server: ") + error.what();
        _listeners.Notify([&what](RoomListener& l) { l.OnError(ErrorCode::BadMessage, what); });
    }
}

namespace {

std::pair<ErrorCode, std::string> Failure(const Json& message) {
    return {ErrorCodeFromString(message.value("code", "")), message.value("message", "")};
}

}  // namespace

void OnlineRoomService::OnServerMessage(const Json& message) {
    const std::string type = message.at("type").get<std::string>();
    if (type == "welcome") {
        if (auto token = message.find("token"); token != message.end()) {
            _token = token->get<std::string>();
        }
        _state = State::Lobby;
        _listeners.Notify([](RoomListener& l) { l.OnLobbyJoined(); });
    } else if (type == "roomList") {
        ReadRoomList(message);
    } else if (type == "joined") {
        EnterRoom(message);
    } else if (type == "createFailed" || type == "joinFailed" || type == "joinRandomFailed") {
        auto [code, text] = Failure(message);
        _listeners.Notify([&, code = code, text = text](RoomListener& l) {
            if (type == "createFailed") {
                l.OnCreateRoomFailed(code, text);
            } else if (type == "joinFailed") {
                l.OnJoinRoomFailed(code, text);
            } else {
                l.OnJoinRandomFailed(code, text);
            }
        });
    } else if (type == "error") {
        auto [code, text] = Failure(message);
        if (message.value("ref", "") == "hello") {
            Lost(std::string(ToString(code)) + ": " + text);
            return;
        }
        if (message.value("ref", "") == "setProps" && !_pendingWrites.empty()) {
            _pendingWrites.pop_front();
        }
        _listeners.Notify([&, code = code](RoomListener& l) { l.OnError(code, text); });
    } else if (!InRoom()) {
        return;  // room traffic that crossed our leaving
    } else if (type == "props") {
        PropertySet changed = Protocol::PropertiesFromJson(message.at("props"));
        ApplyWrite(_room->properties, changed);
        // The server applies our unacknowledged writes after this one.
        for (const PropertySet& pending : _pendingWrites) {
            ApplyWrite(_room->properties, pending);
        }
        _listeners.Notify([&changed](RoomListener& l) { l.OnPropertiesChanged(changed); });
    } else if (type == "propsAck") {
        if (!_pendingWrites.empty()) {
            _pendingWrites.pop_front();
        }
    } else if (type == "memberJoined") {
        Member member{message.at("actor").get<int>(), message.at("nick").get<std::string>()};
        _room->members.push_back(member);
        _listeners.Notify([&member](RoomListener& l) { l.OnMemberJoined(member); });
    } else if (type == "memberLeft") {
        int actor = message.at("actor").get<int>();
        const Member* found = _room->FindMember(actor);
        Member member = found ? *found : Member{actor, ""};
        std::erase_if(_room->members, [actor](const Member& m) { return m.actor == actor; });
        _listeners.Notify([&member](RoomListener& l) { l.OnMemberLeft(member); });
    } else if (type == "master") {
        _room->masterActor = message.at("actor").get<int>();
        const Member* found = _room->Master();
        Member master = found ? *found : Member{_room->masterActor, ""};
        _listeners.Notify([&master](RoomListener& l) { l.OnMasterSwitched(master); });
    } else if (type == "roomChanged") {
        _room->visible = message.at("visible").get<bool>();
        _room->open = message.at("open").get<bool>();
    } else if (type == "call") {
        RemoteCall call;
        call.method = message.at("method").get<std::string>();
        for (const Json& arg : message.at("args")) {
            call.args.push_back(Protocol::ValueFromJson(arg));
        }
        int sender = message.at("sender").get<int>();
        const Member* found = _room->FindMember(sender);
        call.sender = found ? *found : Member{sender, ""};
        _listeners.Notify([&call](RoomListener& l) { l.OnRemoteCall(call); });
    } else if (type == "left") {
        _room.reset();
        _actor = 0;
        _pendingWrites.clear();
        _state = State::Lobby;
        _listeners.Notify([](RoomListener& l) { l.OnRoomLeft(); });
    }
}

// A first page replaces the list; a later one continues it when it follows what is held (a
// page of an older list is dropped: the server sends a new first page whenever it changes).
void OnlineRoomService::ReadRoomList(const Json& message) {
    const std::size_t from = message.value("from", std::size_t{0});
    if (from != 0 && from != _roomList.size()) {
        return;
    }
    std::vector<RoomInfo> page;
    for (const Json& entry : message.at("rooms")) {
        page.push_back({entry.at("name").get<std::string>(), entry.at("players").get<int>(),
                        entry.at("maxPlayers").get<int>(), entry.value("open", true),
                        Protocol::PropertiesFromJson(entry.at("props"))});
    }
    if (from == 0) {
        _roomList.clear();
    }
    _roomList.insert(_roomList.end(), std::make_move_iterator(page.begin()),
                     std::make_move_iterator(page.end()));
    // The rest, a page at a time, while the server has more and this page brought some.
    if (message.value("more", 0) > 0 && !page.empty() && _state == State::Lobby) {
        Send({{"type", "listRooms"}, {"from", _roomList.size()}});
    }
    _listeners.Notify([](RoomListener& l) { l.OnRoomListUpdated(); });
}

void OnlineRoomService::EnterRoom(const Json& message) {
    const Json& room = message.at("room");
    Room entered;
    entered.name = room.at("name").get<std::string>();
    entered.maxPlayers = room.at("maxPlayers").get<int>();
    entered.visible = room.at("visible").get<bool>();
    entered.open = room.at("open").get<bool>();
    entered.masterActor = room.at("master").get<int>();
    for (const Json& member : room.at("members")) {
        entered.members.push_back(
            {member.at("actor").get<int>(), member.at("nick").get<std::string>()});
    }
    entered.properties = Protocol::PropertiesFromJson(room.at("props"));
    entered.joinCode = room.value("code", "");
    _room = std::move(entered);
    _actor = message.at("actor").get<int>();
    _pendingWrites.clear();
    _state = State::Room;
    if (message.value("created", false)) {
        _listeners.Notify([](RoomListener& l) { l.OnRoomCreated(); });
    }
    _listeners.Notify([](RoomListener& l) { l.OnRoomJoined(); });
}

}  // namespace Net
