/*
 * Maps nicknames to salted token hashes and keeps that map in step with a JSON file and a change
 * log. Bind creates an entry and hands out its token once; Attach and Release then mark who holds
 * it and when it was last used, and Expire drops entries that nobody holds. Save and Load move the
 * whole table, while Note writes single changes that Replay can apply again. The class takes no
 * lock, so callers must not use one table from two threads at once.
 */
#include "net/binding_table.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "net/secure_random.hpp"

namespace Net {

namespace {

using Json = nlohmann::json;

constexpr int kFileVersion = 1;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kTokenBytes = 32;
constexpr std::int64_t kQuotaWindowSeconds = 3600;
// lastSeen drifts this far before the file is worth rewriting for it: expiry counts in days.
constexpr std::int64_t kSeenPrecisionSeconds = 3600;
// A full table looks for expired bindings at most this often, so refusals stay cheap.
constexpr std::int64_t kFullSweepSeconds = 1;

// Expects lowercase hex of even length, which IsHex checks for salts read from disk. "1f" becomes
// 1 * 16 + 15 = 31, one byte.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(digit(hex[i]) * 16 + digit(hex[i + 1])));
    }
    return bytes;
}

bool IsHex(std::string_view text, std::size_t length) {
    return text.size() == length &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The salt goes in as its 16 raw bytes, but the token as the text the client holds, not decoded.
// The 32-byte digest comes back as 64 hex digits, the length Load and Replay insist on. Changing
// either form would make the stored hashes match no token.
std::string TokenHash(std::string_view saltHex, std::string_view token) {
    std::string input = FromHex(saltHex);
    input.append(token);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr);
    return ToHex(std::string(reinterpret_cast<const char*>(digest), length));
}

bool SameSecret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Differences are gathered over the full length instead of stopping at the first one, so the
    // time taken does not tell how much of a guess was right.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// "/var/names.json" gives "/var", "/names.json" gives "/", and a bare "names.json" gives ".". Save
// needs the directory to sync the rename.
std::string Directory(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

}  // namespace

bool BindingTable::Contains(std::string_view nickname) const {
    return _bindings.contains(std::string(nickname));
}

bool BindingTable::TokenMatches(std::string_view nickname, std::string_view token) const {
    const auto found = _bindings.find(std::string(nickname));
    return found != _bindings.end() &&
           SameSecret(TokenHash(found->second.salt, token), found->second.hash);
}

std::optional<ConnectionId> BindingTable::Holder(std::string_view nickname) const {
    const auto found = _bindings.find(std::string(nickname));
    return found == _bindings.end() ? std::nullopt : found->second.connection;
}

BindingTable::BindResult BindingTable::Bind(const std::string& nickname, const std::string& address,
                                            std::int64_t now) {
    AddressQuota& quota = _quotas[address];
    // The window is fixed, not sliding: it opens with an address's first bind and restarts once
    // 3600 seconds have passed. A new quota starts at 0, so with epoch times its first use opens
    // the window. This must come before Expire below, which erases quotas with an old window and
    // would otherwise leave the reference dangling.
    if (now - quota.windowStart >= kQuotaWindowSeconds) {
        quota = {now, 0};
    }
    if (quota.count >= _policy.newPerAddressPerHour) {
        return {ErrorCode::TooManyNicknames, "", "too many new nicknames from this address"};
    }
    // Expire walks the whole table, so a full one is swept at most once a second; binds in between
    // are refused on the size alone.
    if (_bindings.size() >= _policy.maxBindings &&
        (!_lastFullSweep || now - *_lastFullSweep >= kFullSweepSeconds)) {
        _lastFullSweep = now;
        Expire(now);
    }
    if (_bindings.size() >= _policy.maxBindings) {
        return {ErrorCode::TooManyNicknames, "", "the server knows its maximum of nicknames"};
    }
    // Counted only after both refusals, so a refused attempt does not use up the address's quota.
    ++quota.count;
    std::string token = SecureRandom::Hex(kTokenBytes);
    Binding binding;
    binding.salt = SecureRandom::Hex(kSaltBytes);
    binding.hash = TokenHash(binding.salt, token);
    binding.lastSeen = now;
    binding.savedSeen = now;
    auto [entry, fresh] = _bindings.insert_or_assign(nickname, std::move(binding));
    _dirty = true;
    // Notes the stored entry, because the local binding has been moved from. The log line holds
    // salt and hash but not the token, which leaves the table only in the result below.
    Note(nickname, &entry->second);
    return {ErrorCode::None, std::move(token), ""};
}

void BindingTable::Touch(Binding& binding, std::int64_t now) {
    binding.lastSeen = now;
    // With savedSeen at 10000, a use at 13599 leaves the table clean and one at 13600 makes it
    // dirty. Short visits therefore cause no rewrite of the file.
    if (binding.lastSeen - binding.savedSeen >= kSeenPrecisionSeconds) {
        _dirty = true;
    }
}

// A binding as it now is (null: forgotten), for the change log.
void BindingTable::Note(const std::string& nickname, const Binding* binding) {
    if (!_keepChanges) {
        return;
    }
    // A line with only "nick" means the binding was forgotten; Replay tells the two kinds apart by
    // whether "salt" is there.
    Json line = {{"nick", nickname}};
    if (binding != nullptr) {
        line["salt"] = binding->salt;
        line["hash"] = binding->hash;
        line["seen"] = binding->lastSeen;
    }
    _changes += line.dump();
    _changes += '\n';
}

void BindingTable::Attach(std::string_view nickname, ConnectionId connection, std::int64_t now) {
    if (auto found = _bindings.find(std::string(nickname)); found != _bindings.end()) {
        found->second.connection = connection;
        Touch(found->second, now);
    }
}

void BindingTable::Release(std::string_view nickname, std::int64_t now) {
    if (auto found = _bindings.find(std::string(nickname)); found != _bindings.end()) {
        found->second.connection.reset();
        Touch(found->second, now);
        // The log learns when a nickname was last used as its holder goes.
        if (_keepChanges &&
            found->second.lastSeen - found->second.savedSeen >= kSeenPrecisionSeconds) {
            // The log now has this time, so savedSeen moves up with it and the next hour of drift
            // is measured from here. Without that, each later release would write another line
            // until the next Save.
            found->second.savedSeen = found->second.lastSeen;
            Note(found->first, &found->second);
        }
    }
}

std::size_t BindingTable::Expire(std::int64_t now) {
    const std::size_t before = _bindings.size();
    for (auto it = _bindings.begin(); it != _bindings.end();) {
        const Binding& binding = it->second;
        // A held nickname stays however old its lastSeen is, since that is set on Attach and not
        // during the connection. With the default policy a free one goes after more than 2592000
        // seconds; at exactly that age it stays.
        if (!binding.connection && now - binding.lastSeen > _policy.idleExpirySeconds) {
            // Noted before the erase, which destroys the key that it->first refers to.
            Note(it->first, nullptr);
            it = _bindings.erase(it);
        } else {
            ++it;
        }
    }
    // A quota whose window has run out would be reset by the next Bind anyway, so dropping it
    // changes no decision and keeps the map from growing with every address ever seen.
    std::erase_if(_quotas, [&](const auto& entry) {
        return now - entry.second.windowStart >= kQuotaWindowSeconds;
    });
    const std::size_t gone = before - _bindings.size();
    _dirty = _dirty || gone > 0;
    return gone;
}

bool BindingTable::Save(const std::string& path, std::int64_t now, std::string& error) {
    Json bindings = Json::array();
    for (const auto& [nickname, binding] : _bindings) {
        // A connected owner is using its nickname right now.
        const std::int64_t seen = binding.connection ? now : binding.lastSeen;
        bindings.push_back(
            {{"nick", nickname}, {"salt", binding.salt}, {"hash", binding.hash}, {"seen", seen}});
    }
    std::string text;
    // dump throws when a string is not valid UTF-8. That is turned into an ordinary failure before
    // any file has been opened.
    try {
        text = Json{{"version", kFileVersion}, {"bindings", std::move(bindings)}}.dump();
    } catch (const Json::exception& failure) {
        error = std::string("cannot encode the nickname table: ") + failure.what();
        return false;
    }
    text += '\n';
    const std::string temporary = path + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot write " + temporary + ": " + std::strerror(errno);
        return false;
    }
    // The data is synced before the rename, so that after a power cut the path does not name a
    // file whose content never reached the disk.
    const bool written = WriteAll(fd, text) && fsync(fd) == 0;
    // Kept at once, because close may overwrite errno before the message is built.
    const int writeErrno = errno;
    close(fd);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(written ? errno : writeErrno);
        unlink(temporary.c_str());
        return false;
    }
    // The rename itself is durable once the directory is.
    if (const int dir = open(Directory(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        fsync(dir);
        close(dir);
    }
    // Uses the same rule as the times written above, so savedSeen equals what the file holds. It
    // runs only after success; a failed save leaves the table dirty.
    for (auto& [nickname, binding] : _bindings) {
        binding.savedSeen = binding.connection ? now : binding.lastSeen;
    }
    _dirty = false;
    return true;
}

// Applies lines in order until the first one that is cut short or malformed; what came before it
// stays applied. Nothing is noted here, so replayed lines do not come back out of TakeChanges.
// Applying the same log twice gives the same table.
std::size_t BindingTable::Replay(std::string_view log) {
    std::size_t applied = 0;
    while (!log.empty()) {
        const auto end = log.find('\n');
        if (end == std::string_view::npos) {
            break;  // the last line was being written when the process died
        }
        const Json line = Json::parse(log.substr(0, end), nullptr, false);
        log.remove_prefix(end + 1);
        if (!line.is_object() || !line.contains("nick") || !line["nick"].is_string()) {
            break;
        }
        const std::string nickname = line["nick"].get<std::string>();
        // Counts as applied even when the nickname is not in the table.
        if (!line.contains("salt")) {
            _bindings.erase(nickname);
            ++applied;
            continue;
        }
        if (!line["salt"].is_string() || !line.contains("hash") || !line["hash"].is_string() ||
            !line.contains("seen") || !line["seen"].is_number_integer()) {
            break;
        }
        Binding binding;
        binding.salt = line["salt"].get<std::string>();
        binding.hash = line["hash"].get<std::string>();
        if (!IsHex(binding.salt, kSaltBytes * 2) || !IsHex(binding.hash, 64)) {
            break;
        }
        binding.lastSeen = line["seen"].get<std::int64_t>();
        binding.savedSeen = binding.lastSeen;
        // A line from another node of a cluster may rewrite a binding held here right now.
        if (auto held = _bindings.find(nickname); held != _bindings.end()) {
            binding.connection = held->second.connection;
        }
        _bindings.insert_or_assign(nickname, std::move(binding));
        ++applied;
    }
    return applied;
}

bool BindingTable::Load(const std::string& path, std::string& error) {
    struct stat status {};
    // Only a file that does not exist counts as success without reading. The table is left as it
    // is, so a new one stays empty.
    if (stat(path.c_str(), &status) != 0 && errno == ENOENT) {
        return true;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::stringstream content;
    content << file.rdbuf();
    file.close();
    // Moving the file away keeps the next Save from replacing it, so its content can still be
    // looked at. The lambda returns false so that callers can return it directly.
    auto unreadable = [&](const std::string& why) {
        const std::string aside = path + ".unreadable";
        std::rename(path.c_str(), aside.c_str());
        error = path + " is not a nickname table (" + why + "); kept as " + aside;
        return false;
    };
    const Json document = Json::parse(content.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return unreadable("not JSON");
    }
    if (document.value("version", 0) != kFileVersion) {
        return unreadable("unknown version");
    }
    const auto list = document.find("bindings");
    if (list == document.end() || !list->is_array()) {
        return unreadable("no bindings");
    }
    // Entries gather in a separate map, so one malformed binding in the middle leaves the current
    // table untouched. If a nickname appears twice, the later entry wins.
    std::unordered_map<std::string, Binding> loaded;
    for (const Json& entry : *list) {
        if (!entry.is_object() || !entry.contains("nick") || !entry["nick"].is_string() ||
            !entry.contains("salt") || !entry["salt"].is_string() || !entry.contains("hash") ||
            !entry["hash"].is_string() || !entry.contains("seen") ||
            !entry["seen"].is_number_integer()) {
            return unreadable("a malformed binding");
        }
        Binding binding;
        binding.salt = entry["salt"].get<std::string>();
        binding.hash = entry["hash"].get<std::string>();
        if (!IsHex(binding.salt, kSaltBytes * 2) || !IsHex(binding.hash, 64)) {
            return unreadable("a malformed binding");
        }
        binding.lastSeen = entry["seen"].get<std::int64_t>();
        binding.savedSeen = binding.lastSeen;
        loaded.insert_or_assign(entry["nick"].get<std::string>(), std::move(binding));
    }
    // Replaces the table whole, so no loaded binding has a connection until Attach is called.
    _bindings = std::move(loaded);
    _dirty = false;
    return true;
}

}  // namespace Net
