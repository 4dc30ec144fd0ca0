#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "net/binding_store.hpp"
#include "net/binding_table.hpp"
#include "net/connection_sink.hpp"
#include "net/message_rate_limit.hpp"
#include "net/server_limits.hpp"

namespace Net {

// What the cores of one server hold together, so that several event loops act as one server:
// the nickname table, which loop holds which room, the counts behind the limits and the room
// list. Rooms, their properties and their members stay with their own core; only lobby work
// (hello, create, join, leave, the list) comes here, never a write inside a room.
// Callers hold Lock() for every call except Version(), which the hot path reads.
class ServerShared {
  public:
    // One room as the room list and random joins see it.
    struct Listed {
        std::string key;  // RoomKey: the name, as listed rooms have no code
        int loop = 0;
        int players = 0;
        int maxPlayers = 0;
        bool open = true;
        std::string entry;  // the room's JSON object in the room list
        std::vector<std::string> lobbyKeys;
        std::vector<std::pair<std::string, std::string>> lobbyProps;  // key, encoded value
    };

    // A listed room of another node of the cluster.
    struct Remote {
        std::string node;  // the node's id
        Listed room;       // its loop unused
        friend bool operator==(const Remote& a, const Remote& b) {
            return a.node == b.node && a.room.entry == b.room.entry;
        }
    };

    explicit ServerShared(const ServerLimits& limits);

    std::unique_lock<std::mutex> Lock() { return std::unique_lock(_mutex); }

    BindingTable& Bindings() { return _bindings; }

    // Connections per peer address, across every loop.
    bool AddConnection(const std::string& address);
    void RemoveConnection(const std::string& address);

    // Room names across every loop.
    bool HasRoom(const std::string& key) const { return _roomLoops.contains(key); }
    std::optional<int> LoopOf(const std::string& key) const;
    std::size_t RoomCount() const { return _roomLoops.size(); }
    std::vector<std::string> RoomKeys() const;
    void AddRoom(const std::string& key, int loop) { _roomLoops.emplace(key, loop); }
    void RemoveRoom(const std::string& key) { _roomLoops.erase(key); }

    // Rooms counted against their creators and the unlisted rooms.
    std::size_t RoomsOfAddress(const std::string& address) const;
    std::size_t RoomsOfNickname(const std::string& nickname) const;
    void CountCreator(const std::string& address, const std::string& nickname);
    void UncountCreator(const std::string& address, const std::string& nickname);
    std::size_t& InvisibleRooms() { return _invisibleRooms; }

    // The budget of a nickname whose connection went (RateBudgets), so that a reconnect that
    // lands on another loop is not refilled either.
    void KeepBudget(const std::string& key, const MessageRateLimit& budget) {
        _budgets.insert_or_assign(key, budget);
    }
    std::optional<MessageRateLimit> TakeBudget(const std::string& key);
    void SweepBudgets(double now);

    // Room orders are the server's creation order, the room list's and random join's order.
    std::uint64_t NextOrder() { return ++_lastOrder; }

    // The room list: a listed room's entry set or gone. Each change moves the version on.
    void SetListed(std::uint64_t order, Listed room);
    void Unlist(std::uint64_t order);
    const std::map<std::uint64_t, Listed>& ListedRooms() const { return _listed; }
    // The other nodes' listed rooms, after this node's in the room list. True when they
    // changed (the version moved on then).
    bool SetRemoteRooms(std::vector<Remote> rooms);
    const std::vector<Remote>& RemoteRooms() const { return _remote; }
    // Read without the lock: a core compares it with the version its lobby last got.
    std::uint64_t Version() const { return _version.load(std::memory_order_acquire); }
    // The room-list message of the current version from its `from`-th visible room (oldest
    // first): the rooms that fit into the budget, "more" counting those left out after them.
    // The first page is built once per version and shared by every loop.
    Frame RoomListFrame(std::size_t from = 0);
    // Called (with the lock held) after the list changed, so the other loops send it.
    void SetListChanged(std::function<void()> listChanged) {
        _listChanged = std::move(listChanged);
    }
    void ListChanged();

    // The nickname table's file (BindingStore): read now; every change logged by LogBindings.
    bool UseStateFile(const std::string& path, std::int64_t now, std::string& error);
    void LogBindings();
    // Every change of the nickname table also goes to `sink` (as BindingTable change lines),
    // with the lock held; Replay applies lines from elsewhere without echoing them there.
    void SetBindingSink(std::function<void(const std::string& changes)> sink);
    void ReplayBindings(std::string_view changes) { _bindings.Replay(changes); }
    // At shutdown: the whole table into its file. An error text when it could not be written.
    std::optional<std::string> Save(std::int64_t now);
    // Housekeeping about once a second: forgets idle nicknames (their count, if any).
    std::size_t Tick(std::int64_t now);

  private:
    static constexpr std::int64_t kExpirySweepSeconds = 60;

    ServerLimits _limits;
    std::mutex _mutex;
    BindingTable _bindings;
    std::unordered_map<std::string, std::size_t> _perAddress;
    std::unordered_map<std::string, int> _roomLoops;
    std::unordered_map<std::string, std::size_t> _roomsPerAddress;
    std::unordered_map<std::string, std::size_t> _roomsPerNickname;
    std::size_t _invisibleRooms = 0;
    std::uint64_t _lastOrder = 0;
    std::map<std::uint64_t, Listed> _listed;
    std::vector<Remote> _remote;
    std::atomic<std::uint64_t> _version{0};
    std::uint64_t _frameVersion = 0;
    Frame _frame;
    std::function<void()> _listChanged;
    std::unordered_map<std::string, MessageRateLimit> _budgets;
    std::unique_ptr<BindingStore> _bindingStore;
    std::function<void(const std::string&)> _bindingSink;
    std::int64_t _lastExpiry = 0;
};

}  // namespace Net
