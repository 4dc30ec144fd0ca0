/*
 * Turns the command line into a ServerSettings and prints the help text. Parse walks the arguments
 * once: options with rules of their own have a branch each, and the rest are looked up first in
 * the timeout table and then in the limit table. The first mistake stops it, with the reason in
 * error and no settings returned. Checks that involve two options wait until the walk is over, so
 * the order of options does not matter. Usage prints the same two tables with their defaults,
 * which keeps parser and help in step for those options.
 */
#include "server/server_settings.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <utility>

namespace Server {

namespace {

// Ties an option's name to the ServerLimits field it sets. The member pointer lets Parse write the
// field and Usage read its default without code for each limit.
struct LimitOption {
    const char* name;
    std::size_t Net::ServerLimits::*field;
    const char* help;
};

// Adding a row here is enough for a new limit to be parsed and listed in the help, in the order of
// the rows. All of them take a positive whole number, so none can be set to 0.
constexpr LimitOption kLimitOptions[] = {
    {"--max-message-bytes", &Net::ServerLimits::maxMessageBytes, "bytes of one incoming message"},
    {"--max-properties-per-room", &Net::ServerLimits::maxPropertiesPerRoom,
     "custom properties one room holds"},
    {"--max-key-length", &Net::ServerLimits::maxKeyLength, "property key / method name bytes"},
    {"--max-string-length", &Net::ServerLimits::maxStringLength, "string value, room name bytes"},
    {"--max-array-length", &Net::ServerLimits::maxArrayLength, "elements of a string array"},
    {"--max-rooms", &Net::ServerLimits::maxRooms, "rooms on the server at once"},
    {"--max-members-per-room", &Net::ServerLimits::maxMembersPerRoom,
     "upper bound of a room's maximum players"},
    {"--max-connections-per-address", &Net::ServerLimits::maxConnectionsPerAddress,
     "open connections from one peer address"},
    {"--max-nicknames", &Net::ServerLimits::maxNicknames, "remembered nickname bindings"},
    {"--nickname-idle-days", &Net::ServerLimits::nicknameIdleDays,
     "days an unused nickname stays bound"},
    {"--new-nicknames-per-address", &Net::ServerLimits::newNicknamesPerAddressPerHour,
     "new nicknames one address may bind per hour"},
    {"--max-send-queue-bytes", &Net::ServerLimits::maxSendQueueBytes,
     "bytes waiting to be written to one connection"},
    {"--max-room-property-bytes", &Net::ServerLimits::maxRoomPropertyBytes,
     "bytes of one room's keys and values"},
    {"--max-lobby-property-bytes", &Net::ServerLimits::maxLobbyPropertyBytes,
     "bytes of one room's lobby-listed keys and values"},
    {"--max-rooms-per-address", &Net::ServerLimits::maxRoomsPerAddress,
     "rooms created from one address that exist at once"},
    {"--max-rooms-per-nickname", &Net::ServerLimits::maxRoomsPerNickname,
     "rooms created by one nickname that exist at once"},
    {"--max-invisible-rooms", &Net::ServerLimits::maxInvisibleRooms,
     "invisible rooms on the server at once"},
    {"--max-room-list-bytes", &Net::ServerLimits::maxRoomListBytes,
     "bytes of one room-list message"},
    {"--messages-per-second", &Net::ServerLimits::messagesPerSecond,
     "incoming messages per second of one connection"},
    {"--message-burst", &Net::ServerLimits::messageBurst, "messages one connection may burst"},
    {"--bytes-per-second", &Net::ServerLimits::bytesPerSecond,
     "incoming bytes per second of one connection"},
    {"--byte-burst", &Net::ServerLimits::byteBurst, "bytes one connection may burst"},
    {"--max-rate-limited", &Net::ServerLimits::maxRateLimited,
     "messages refused for the rate within 10 s before closing"},
};

// The same idea for timeouts, kept apart because the fields are milliseconds and not plain counts.
struct TimeoutOption {
    const char* name;
    std::chrono::milliseconds Net::ConnectionTimeouts::*field;
    const char* help;
};

constexpr TimeoutOption kTimeoutOptions[] = {
    {"--upgrade-timeout-ms", &Net::ConnectionTimeouts::upgrade,
     "from connect to a complete WebSocket upgrade"},
    {"--idle-ping-ms", &Net::ConnectionTimeouts::idlePing, "silence before the server pings"},
    {"--pong-timeout-ms", &Net::ConnectionTimeouts::pongTimeout,
     "wait for an answer to a ping before closing"},
};

// Reads a positive whole number and leaves out untouched when it fails. Zero counts as a failure,
// so a caller that allows 0 must test for it first.
bool ParseCount(const std::string& text, std::size_t& out) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars skips no spaces, takes no sign for an unsigned type and stops at the first
    // foreign character. Hence "12" passes, while "12x" fails on the end check, "-5" and " 5" on
    // the error, and a number too big for size_t on the error as well.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0) {
        return false;
    }
    out = value;
    return true;
}

// A template so that both tables share one search; the option type needs only a name member. The
// result points into the table itself, and null means the name is not there.
template <typename Option, std::size_t N>
const Option* FindOption(const Option (&options)[N], const std::string& name) {
    for (const Option& candidate : options) {
        if (name == candidate.name) {
            return &candidate;
        }
    }
    return nullptr;
}

std::string UsageLine(const std::string& flag, const char* help, const std::string& value) {
    std::string line = "  " + flag;
    // Pads the flag so that the help starts at column 34, or one space after a longer flag. The
    // longest limit, --max-connections-per-address N, takes 33 characters with its indent and so
    // gets exactly one space.
    line.resize(std::max<std::size_t>(line.size() + 1, 34), ' ');
    return line + help + " [" + value + "]\n";
}

}  // namespace

// A repeated option replaces the earlier value. On failure the caller gets nullopt and must read
// error; on success error is not written.
std::optional<ServerSettings> ServerSettings::Parse(const std::vector<std::string>& args,
                                                    std::string& error) {
    ServerSettings settings;
    // Kept aside because --lease-ms may come before --cluster, when there are no cluster settings
    // to put it in yet. Being optional, it also records whether the option was given at all.
    std::optional<int> leaseMs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Accepts --name=value beside --name value. The split is at the first equals sign, so a
        // value may contain more of them.
        if (const auto equals = name.find('=');
            name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        // Gives the part after the equals sign, even if empty, or else the next argument. Taking
        // the next one moves i on, so the loop does not read the value as an option. With neither,
        // error is set and the caller only has to return.
        auto takeValue = [&]() -> std::optional<std::string> {
            if (value) {
                return value;
            }
            if (i + 1 < args.size()) {
                return args[++i];
            }
            error = name + " needs a value";
            return std::nullopt;
        };
        if (name == "--help" || name == "-h") {
            settings.help = true;
        } else if (name == "--version") {
            settings.version = true;
        } else if (name == "--listen") {
            const auto text = takeValue();
            if (!text) {
                return std::nullopt;
            }
            const auto endpoint = Net::WebSocketEndpoint::Parse(*text);
            if (!endpoint) {
                error = "--listen wants HOST:PORT, not '" + *text + "'";
                return std::nullopt;
            }
            settings.listen = *endpoint;
        } else if (name == "--state-dir" || name == "--journal" || name == "--record") {
            const auto text = takeValue();
            if (!text) {
                return std::nullopt;
            }
            // An empty directory has to be refused here, because main takes an empty string to
            // mean that the option was not given.
            if (text->empty()) {
                error = name + " wants a directory";
                return std::nullopt;
            }
            (name == "--record" ? settings.recordDir : settings.stateDir) = *text;
        } else if (name == "--room-grace") {
            const auto text = takeValue();
            if (!text) {
                return std::nullopt;
            }
            double seconds = -1;
            // The whole text must be a number: "1.5" is accepted, "5s" fails on the end check and
            // "-1" on the sign.
            const auto [end, failure] =
                std::from_chars(text->data(), text->data() + text->size(), seconds);
            if (failure != std::errc() || end != text->data() + text->size() || seconds < 0) {
                error = "--room-grace wants seconds (0 or more), not '" + *text + "'";
                return std::nullopt;
            }
            settings.roomGrace = seconds;
        } else if (name == "--admin") {
            const auto text = takeValue();
            if (!text) {
                return std::nullopt;
            }
            settings.admin = Net::WebSocketEndpoint::Parse(*text);
            if (!settings.admin) {
                error = "--admin wants HOST:PORT, not '" + *text + "'";
                return std::nullopt;
            }
        } else if (name == "--drain-seconds") {
            const auto text = takeValue();
            if (!text) {
                return std::nullopt;
            }
            std::size_t seconds = 0;
            // "0" is let through by hand, as ParseCount refuses it, and seconds then keeps its
            // initial 0. The upper bound of one day also makes the cast to int below lossless.
            if (*text != "0" && (!ParseCount(*text, seconds) || seconds > 24 * 3600)) {
                error = "--drain-seconds wants whole seconds from 0 to 86400, not '" + *text + "'";
                return std::nullopt;
            }
            settings.drainSeconds = static_cast<int>(seconds);
        } else if (name == "--cluster") {
            const auto text = takeValue();
            if (!text) {
                return std::nullopt;
            }
            settings.cluster = Net::Cluster::ClusterSettings::FromUrl(*text);
            if (!settings.cluster) {
                error = "--cluster wants redis://HOST:PORT, not '" + *text + "'";
                return std::nullopt;
            }
        } else if (name == "--public-address") {
            const auto text = takeValue();
            if (!text) {
                return std::nullopt;
            }
            // Refused so that an empty publicAddress can stand for "not given" in the check after
            // the loop.
            if (text->empty()) {
                error = "--public-address wants HOST or HOST:PORT";
                return std::nullopt;
            }
            settings.publicAddress = *text;
        } else if (name == "--lease-ms") {
            const auto text = takeValue();
            if (!text) {
                return std::nullopt;
            }
            std::size_t ms = 0;
            // The lower bound matters for the poll interval worked out after the loop: a quarter
            // of 100 ms is still 25 ms, not 0.
            if (!ParseCount(*text, ms) || ms < 100 || ms > 600'000) {
                error = "--lease-ms wants milliseconds from 100 to 600000, not '" + *text + "'";
                return std::nullopt;
            }
            leaseMs = static_cast<int>(ms);
        } else if (name == "--threads") {
            const auto text = takeValue();
            if (!text) {
                return std::nullopt;
            }
            std::size_t threads = 0;
            // Zero is refused, so one loop per core is had by leaving the option out; main falls
            // back to it when the setting is not above 0.
            if (!ParseCount(*text, threads) || threads > 1024) {
                error = "--threads wants a whole number from 1 to 1024, not '" + *text + "'";
                return std::nullopt;
            }
            settings.threads = static_cast<int>(threads);
        } else if (const TimeoutOption* timeout = FindOption(kTimeoutOptions, name)) {
            const auto text = takeValue();
            std::size_t milliseconds = 0;
            if (!text) {
                return std::nullopt;
            }
            if (!ParseCount(*text, milliseconds)) {
                error = name + " wants a positive whole number, not '" + *text + "'";
                return std::nullopt;
            }
            settings.timeouts.*(timeout->field) = std::chrono::milliseconds(milliseconds);
        } else {
            const LimitOption* option = FindOption(kLimitOptions, name);
            // The name is checked before a value is taken, so an unknown option at the end of the
            // line is reported as unknown and not as lacking a value.
            if (option == nullptr) {
                error = "unknown option '" + name + "' (see --help)";
                return std::nullopt;
            }
            const auto text = takeValue();
            if (!text) {
                return std::nullopt;
            }
            // The number goes straight into the limit's field through the table's member pointer.
            if (!ParseCount(*text, settings.limits.*(option->field))) {
                error = name + " wants a positive whole number, not '" + *text + "'";
                return std::nullopt;
            }
        }
    }
    // The node must poll several times within a lease, so the interval is cut to a quarter of it
    // at most: a lease of 1000 allows 250 ms, and a shorter interval stays as it is.
    if (settings.cluster && leaseMs) {
        settings.cluster->leaseMs = *leaseMs;
        settings.cluster->pollMs = std::min(settings.cluster->pollMs, *leaseMs / 4);
    }
    // Both options mean something only in a cluster, so giving one without it is an error and is
    // not passed over in silence.
    if (!settings.cluster && (leaseMs || !settings.publicAddress.empty())) {
        error = "--public-address and --lease-ms belong to --cluster";
        return std::nullopt;
    }
    return settings;
}

// The text for the options with their own branch in Parse is written by hand, defaults included,
// and has to be changed together with that code. Limits and timeouts follow from the tables.
std::string ServerSettings::Usage() {
    const Net::ServerLimits defaults;
    std::string text =
        "usage: cardroom-server [--listen HOST:PORT] [--threads N] [--state-dir DIR] [--record "
        "DIR]\n"
        "                       [limits...]\n"
        "\n"
        "The cardroom room server: WebSocket on HOST:PORT (default 127.0.0.1:7350; port 0\n"
        "picks a free one, printed at start). Logs key=value lines to stderr.\n"
        "\n"
        "  --listen HOST:PORT   address to accept connections on\n"
        "  --threads N          event loops, one thread each; a room lives on one of them\n"
        "                       [one per core]\n"
        "  --admin HOST:PORT    HTTP port for the operator: /metrics (Prometheus text),\n"
        "                       /livez, /readyz [none]\n"
        "  --cluster redis://HOST:PORT\n"
        "                       one node of several sharing this Redis: one room list, names\n"
        "                       unique across them, joins sent on to the room's node [none]\n"
        "  --public-address HOST[:PORT]\n"
        "                       where players of other nodes are sent to reach this one\n"
        "                       [the listening address]\n"
        "  --lease-ms MS        a node silent this long leaves the cluster, its rooms with it\n"
        "                       [3000]\n"
        "  --drain-seconds S    on SIGTERM: not ready, no new rooms, running games may go on\n"
        "                       this long (members are told), then exit 0; SIGINT or a second\n"
        "                       signal stops at once [30]\n"
        "  --state-dir DIR      keep the rooms in DIR/rooms.journal, so that a restart within\n"
        "                       the room grace restores them (alias: --journal), and the\n"
        "                       nickname table in DIR/nicknames.json\n"
        "  --record DIR         write each finished game of the rooms the server runs to DIR,\n"
        "                       one JSON-lines file a game (as cardroom-sim --transcript)\n"
        "  --room-grace S       seconds a room without members is kept for them to come back\n"
        "                       (after its last connection dropped, or a restart) [60]\n"
        "  --help               this text\n"
        "  --version            the program and protocol version\n"
        "\n"
        "Limits (default in brackets):\n";
    for (const LimitOption& option : kLimitOptions) {
        // The default is read from a fresh ServerLimits through the same member pointer that Parse
        // writes to, so the help shows the value that holds when the option is left out.
        text += UsageLine(std::string(option.name) + " N", option.help,
                          std::to_string(defaults.*(option.field)));
    }
    const Net::ConnectionTimeouts timeouts;
    text += "\nTimeouts in milliseconds (default in brackets):\n";
    for (const TimeoutOption& option : kTimeoutOptions) {
        text += UsageLine(std::string(option.name) + " MS", option.help,
                          std::to_string((timeouts.*(option.field)).count()));
    }
    return text;
}

}  // namespace Server
