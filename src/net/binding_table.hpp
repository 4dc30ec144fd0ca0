#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "net/binding_policy.hpp"
#include "net/connection_sink.hpp"
#include "net/error_code.hpp"

namespace Net {

// Nickname -> owner. The owner proves itself with the reconnect token handed out when the
// nickname was first bound; the table keeps only a salted hash of it, so the table (and its
// file) gives nobody a token. Times are seconds since the epoch, passed in by the caller.
class BindingTable {
  public:
    struct BindResult {
        ErrorCode code = ErrorCode::None;  // None, or TooManyNicknames
        std::string token;                 // the new secret, when bound
        std::string message;
    };

    explicit BindingTable(BindingPolicy policy) : _policy(policy) {}

    bool Contains(std::string_view nickname) const;
    // Whether token is the one given for nickname (false for an unknown nickname).
    bool TokenMatches(std::string_view nickname, std::string_view token) const;
    // The connection that holds the nickname now, if any.
    std::optional<ConnectionId> Holder(std::string_view nickname) const;

    // Binds a nickname nobody has to a fresh token, unless the table is full of bindings that
    // are still in use or the address bound too many nicknames in the last hour.
    BindResult Bind(const std::string& nickname, const std::string& address, std::int64_t now);
    void Attach(std::string_view nickname, ConnectionId connection, std::int64_t now);
    void Release(std::string_view nickname, std::int64_t now);
    // Forgets bindings idle for longer than the policy allows; returns how many went.
    std::size_t Expire(std::int64_t now);

    std::size_t Size() const { return _bindings.size(); }
    // Changed since the last Save or Load in a way the file should know.
    bool Dirty() const { return _dirty; }

    // Writes the table to path atomically (a temporary file renamed over it). False and a
    // message in error when it cannot.
    bool Save(const std::string& path, std::int64_t now, std::string& error);
    // Reads a table written by Save. A missing file is an empty table. A file that cannot be
    // read as a table is renamed aside (".unreadable") and nothing is loaded; false and a
    // message in error then.
    bool Load(const std::string& path, std::string& error);

    // The changes since the last TakeChanges, one JSON object a line (Replay reads them), kept
    // only once KeepChanges was called.
    void KeepChanges() { _keepChanges = true; }
    std::string TakeChanges() { return std::exchange(_changes, {}); }
    // Applies the change lines of a log written from TakeChanges; a line cut short by a crash
    // ends it. Returns the lines applied.
    std::size_t Replay(std::string_view log);

  private:
    struct Binding {
        std::string salt;  // hex
        std::string hash;  // hex of SHA-256(salt bytes + token)
        std::int64_t lastSeen = 0;
        std::int64_t savedSeen = 0;  // lastSeen as the file has it
        std::optional<ConnectionId> connection;
    };
    struct AddressQuota {
        std::int64_t windowStart = 0;
        std::size_t count = 0;
    };

    void Touch(Binding& binding, std::int64_t now);
    void Note(const std::string& nickname, const Binding* binding);

    BindingPolicy _policy;
    std::unordered_map<std::string, Binding> _bindings;
    std::unordered_map<std::string, AddressQuota> _quotas;
    std::optional<std::int64_t> _lastFullSweep;
    bool _dirty = false;
    bool _keepChanges = false;
    std::string _changes;
};

}  // namespace Net
