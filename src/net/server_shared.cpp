/*
 * Holds the state that the loops' cores share: counts per address and nickname, the loop of each
 * room, rate budgets, the room list and the nickname bindings. Changes to the list raise a
 * version, by which RoomListFrame tells whether its cached frame still holds. Binding changes
 * collect in the table until LogBindings passes them to the state file and the sink. The methods
 * here take no lock themselves, so calls from different threads must be serialised by the caller.
 */
#include "net/server_shared.hpp"

#include "net/messages/lobby_messages.hpp"

namespace Net {

namespace {

BindingPolicy PolicyOf(const ServerLimits& limits) {
    BindingPolicy policy;
    policy.maxBindings = limits.maxNicknames;
    // Days become seconds, widened before the multiplication: 30 days give 2592000.
    policy.idleExpirySeconds = static_cast<std::int64_t>(limits.nicknameIdleDays) * 24 * 3600;
    policy.newPerAddressPerHour = limits.newNicknamesPerAddressPerHour;
    return policy;
}

// An entry is erased as it reaches 0, so the map keeps no idle keys and the unsigned count cannot
// wrap below zero. An unknown key is ignored.
void Uncount(std::unordered_map<std::string, std::size_t>& counts, const std::string& key) {
    if (auto count = counts.find(key); count != counts.end() && --count->second == 0) {
        counts.erase(count);
    }
}

std::size_t CountOf(const std::unordered_map<std::string, std::size_t>& counts,
                    const std::string& key) {
    auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}

}  // namespace

ServerShared::ServerShared(const ServerLimits& limits)
    : _limits(limits), _bindings(PolicyOf(limits)) {}

bool ServerShared::AddConnection(const std::string& address) {
    std::size_t& count = _perAddress[address];
    if (count >= _limits.maxConnectionsPerAddress) {
        // A count of 0 is refused only when the limit is 0; the lookup above has just created that
        // entry, so it is removed again.
        if (count == 0) {
            _perAddress.erase(address);
        }
        return false;
    }
    ++count;
    return true;
}

void ServerShared::RemoveConnection(const std::string& address) {
    Uncount(_perAddress, address);
}

std::optional<int> ServerShared::LoopOf(const std::string& key) const {
    auto found = _roomLoops.find(key);
    if (found == _roomLoops.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<std::string> ServerShared::RoomKeys() const {
    std::vector<std::string> keys;
    keys.reserve(_roomLoops.size());
    for (const auto& [key, loop] : _roomLoops) {
        keys.push_back(key);
    }
    return keys;
}

bool ServerShared::SetRemoteRooms(std::vector<Remote> rooms) {
    // An equal list in the same order leaves the version alone, so the cached frame stays usable.
    if (rooms == _remote) {
        return false;
    }
    _remote = std::move(rooms);
    _version.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

std::size_t ServerShared::RoomsOfAddress(const std::string& address) const {
    return CountOf(_roomsPerAddress, address);
}

std::size_t ServerShared::RoomsOfNickname(const std::string& nickname) const {
    return CountOf(_roomsPerNickname, nickname);
}

void ServerShared::CountCreator(const std::string& address, const std::string& nickname) {
    ++_roomsPerAddress[address];
    ++_roomsPerNickname[nickname];
}

void ServerShared::UncountCreator(const std::string& address, const std::string& nickname) {
    Uncount(_roomsPerAddress, address);
    Uncount(_roomsPerNickname, nickname);
}

// The budget leaves the map as it is returned, so a second call for the same key finds nothing.
std::optional<MessageRateLimit> ServerShared::TakeBudget(const std::string& key) {
    auto found = _budgets.find(key);
    if (found == _budgets.end()) {
        return std::nullopt;
    }
    MessageRateLimit budget = found->second;
    _budgets.erase(found);
    return budget;
}

void ServerShared::SweepBudgets(double now) {
    for (auto it = _budgets.begin(); it != _budgets.end();) {
        it = it->second.Rested(now) ? _budgets.erase(it) : std::next(it);
    }
}

void ServerShared::SetListed(std::uint64_t order, Listed room) {
    _listed.insert_or_assign(order, std::move(room));
    _version.fetch_add(1, std::memory_order_acq_rel);
}

void ServerShared::Unlist(std::uint64_t order) {
    if (_listed.erase(order) > 0) {
        _version.fetch_add(1, std::memory_order_acq_rel);
    }
}

void ServerShared::ListChanged() {
    if (_listChanged) {
        _listChanged();
    }
}

Frame ServerShared::RoomListFrame(std::size_t from) {
    // Read before the list is walked, so the cached frame is never filed under a newer version
    // than the one it was started from.
    const std::uint64_t version = Version();
    if (from == 0 && _frame && _frameVersion == version) {
        return _frame;
    }
    std::string text;
    Messages::RoomList::AppendHead(text, from);
    constexpr std::size_t kTail = Messages::RoomList::kLongestTail;
    std::size_t left = 0;
    std::size_t skipped = 0;
    bool first = true;
    auto add = [&](const Listed& room) {
        if (skipped++ < from) {
            return;
        }
        // The 1 is for the comma, and the tail's longest form is reserved. Once one room does not
        // fit, the later ones are counted in left even if shorter, so a frame is one unbroken run.
        // With 5 rooms, from 2 and space for two entries, the first two are skipped, the next two
        // written and left is 1.
        if (left > 0 || text.size() + room.entry.size() + 1 + kTail > _limits.maxRoomListBytes) {
            ++left;
            return;
        }
        if (!first) {
            text += ',';
        }
        first = false;
        text += room.entry;
    };
    for (const auto& [order, room] : _listed) {
        add(room);
    }
    for (const Remote& remote : _remote) {
        add(remote.room);
    }
    Messages::RoomList::AppendTail(text, left);
    Frame frame = std::make_shared<const std::string>(std::move(text));
    if (from == 0) {
        _frame = frame;
        _frameVersion = version;
    }
    return frame;
}

bool ServerShared::UseStateFile(const std::string& path, std::int64_t now, std::string& error) {
    // The store stays set even when Open fails, so LogBindings and Save go on using it.
    _bindingStore = std::make_unique<BindingStore>(path, PolicyOf(_limits));
    return _bindingStore->Open(_bindings, now, error);
}

void ServerShared::LogBindings() {
    if (!_bindingStore && !_bindingSink) {
        return;
    }
    // Taken once and given to both, so the file and the sink see the same changes. With neither
    // set, they are left in the table.
    const std::string changes = _bindings.TakeChanges();
    if (_bindingStore) {
        _bindingStore->Append(changes);
    }
    if (_bindingSink && !changes.empty()) {
        _bindingSink(changes);
    }
}

void ServerShared::SetBindingSink(std::function<void(const std::string&)> sink) {
    _bindingSink = std::move(sink);
    _bindings.KeepChanges();
}

// Nullopt means the table was saved or there is no state file; a string is the error from closing
// the store.
std::optional<std::string> ServerShared::Save(std::int64_t now) {
    if (!_bindingStore) {
        return std::nullopt;
    }
    std::string error;
    if (!_bindingStore->Close(_bindings, now, error)) {
        return error;
    }
    return std::nullopt;
}

std::size_t ServerShared::Tick(std::int64_t now) {
    std::size_t gone = 0;
    if (now - _lastExpiry >= kExpirySweepSeconds) {
        _lastExpiry = now;
        gone = _bindings.Expire(now);
    }
    // Runs on every tick, after the sweep, so bindings changed by an expiry are logged in the same
    // call.
    LogBindings();
    return gone;
}

}  // namespace Net
