/*
 * Turns the command line into a LoadOptions, or into an error text and no value. Parse walks the
 * arguments once: bare flags are taken first, then whatever is left must have a value after it,
 * which goes to a list parser or to ToNumber. Ranges are tested in the branch that stores the
 * value, so a number out of range drops through to the final error. Rules that span several
 * options are tested after the walk, so the order on the command line does not matter to them.
 */
#include "load/load_options.hpp"

#include <charconv>
#include <cstdlib>

namespace Load {

namespace {

// Accepts the whole text or nothing: strtod stops at the first character it cannot use, so "10s"
// leaves `end` short of the text's end and fails, while "1e3" gives 1000. Empty text fails, and
// the last test turns away negative numbers and NaN.
bool ToNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && out >= 0;
}

// Splits "a,b,c"; an empty item fails the whole list.
template <typename Item, typename ParseItem>
bool ParseList(std::string_view text, std::vector<Item>& out, ParseItem parse) {
    // An option given twice replaces its earlier list instead of adding to it.
    out.clear();
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        // Without a further comma `comma` is npos and the count is huge, which substr cuts to the
        // rest of the text. For "1,4" the items are "1" and then "4".
        const auto item = parse(text.substr(start, comma - start));
        if (!item) {
            // Items parsed so far stay in `out`; Parse drops its whole result then, so no caller
            // sees half a list.
            return false;
        }
        out.push_back(*item);
        if (comma == std::string_view::npos) {
            return true;
        }
        // After a trailing comma `start` equals the text's size, which substr still allows: "1,"
        // yields "1" and then an empty item for the parser to judge.
        start = comma + 1;
    }
}

// A whole number from 1 to 1024. from_chars skips no blanks and takes no plus sign, so " 4" and
// "+4" fail, as does empty text.
std::optional<int> LoopCount(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The `end` test catches "4x", where from_chars reads 4 without an error; a number too large
    // for an int comes back as an error.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 1024) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// `error` is written just when the result is empty. Options not named keep the defaults of
// LoadOptions.
std::optional<LoadOptions> LoadOptions::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
    LoadOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            // The walk goes on after a help flag, so a bad option elsewhere on the line still wins
            // over the help text.
            options.help = true;
            continue;
        }
        if (name == "--authoritative") {
            options.authoritative = true;
            continue;
        }
        if (name == "--compare-relay") {
            options.compareRelay = true;
            continue;
        }
        // The options without a value were handled above, so a last argument that gets here is
        // either unknown or lacks its value, and one message covers both.
        if (i + 1 >= args.size()) {
            error = "unknown option or missing value: " + name;
            return std::nullopt;
        }
        // Takes the next argument whatever it looks like and moves `i` past it: in "--rooms
        // --help" the second word is the value, which then fails as a number.
        const std::string& value = args[++i];
        double number = 0;
        if (name == "--server") {
            if (!ParseList(value, options.servers, Net::WebSocketEndpoint::Parse)) {
                error = "--server wants HOST:PORT[,HOST:PORT...]";
                return std::nullopt;
            }
        } else if (name == "--server-threads") {
            if (!ParseList(value, options.serverThreads, LoopCount)) {
                error = "--server-threads wants N[,N...], each from 1 to 1024";
                return std::nullopt;
            }
        } else if (!ToNumber(value, number)) {
            // The conversion is itself a link of this chain: when it succeeds, the branches below
            // find `number` filled in and not negative.
            error = name + " wants a number, not '" + value + "'";
            return std::nullopt;
        } else if (name == "--rooms" && number >= 1) {
            // The cast drops the fraction, so "2.9" means 2 rooms; the range was tested before it,
            // so the result is at least 1.
            options.rooms = static_cast<int>(number);
        } else if (name == "--seconds" && number > 0) {
            options.seconds = number;
        } else if (name == "--rate") {
            // Zero is a valid rate and selects the closed loop, so this branch has no lower bound
            // of its own.
            options.rate = number;
        } else if (name == "--threads" && number >= 1) {
            // Zero cannot be asked for, which leaves it free to mean that main picks the count.
            options.threads = static_cast<int>(number);
        } else if (name == "--hostile") {
            options.hostile = static_cast<int>(number);
        } else if (name == "--cluster" && number >= 2 && number <= 64) {
            // One node is refused, and 0 stays the mark for no cluster at all.
            options.cluster = static_cast<int>(number);
        } else if (name == "--rounds" && number >= 1) {
            options.rounds = static_cast<int>(number);
        } else if (name == "--idle") {
            options.idle = static_cast<int>(number);
        } else {
            // A known option with a value out of range ends here too, for example "--rooms 0" or
            // "--cluster 65".
            error = "unknown option or bad value: " + name + " " + value;
            return std::nullopt;
        }
    }
    // A list that parsed holds at least one item, so a list that is not empty means its option was
    // given.
    if (!options.servers.empty() && (!options.serverThreads.empty() || options.compareRelay)) {
        error =
            "--server-threads and --compare-relay start servers of their own; "
            "--server names running ones";
        return std::nullopt;
    }
    // One loop count is let through because main hands the first of the list to the cluster run;
    // the default of one round passes as well.
    if (options.cluster > 0 &&
        (options.compareRelay || options.rounds > 1 || options.serverThreads.size() > 1 ||
         options.authoritative || options.hostile > 0 || options.idle > 0)) {
        error = "--cluster runs alone (with one --server-threads count at most)";
        return std::nullopt;
    }
    return options;
}

// One string literal made of adjacent pieces, so the pointer stays valid for the whole program and
// nobody frees it. main prints it to stdout for --help and to stderr after a parse error.
const char* LoadOptions::Usage() {
    return "usage: cardroom-load --rooms R --seconds S [--rate W] [--server HOST:PORT[,...]]\n"
           "       [--threads T] [--server-threads N[,N...]] [--idle I] [--hostile H]\n"
           "       [--authoritative] [--compare-relay] [--rounds N] [--cluster K]\n"
           "\n"
           "Runs R rooms of 4 WebSocket clients against a room server. Each room streams\n"
           "compare-and-set writes guarded by \"step\"; every fourth step all four members send\n"
           "the same write at once. --rate W paces each room at W applied writes per second\n"
           "(default 2); --rate 0 sends the next write as soon as the last one's notification\n"
           "arrived. --threads T is the load program's own threads.\n"
           "\n"
           "Without --server a cardroom-server from beside this program is started on a free\n"
           "loopback port. --server with several addresses spreads the rooms over them in turn\n"
           "(server_rss_mb is 0 then). --server-threads N gives the started server N event\n"
           "loops (default: its own, one per core); a list runs one server per count in turn\n"
           "and ends with each count's figure against the first's.\n"
           "--rounds N measures every started server (and the relay) N times in turn, all of\n"
           "them up at once, and compares their averages: a machine whose load changes during\n"
           "the run then weighs on each alike.\n"
           "--authoritative measures plain rooms and then as many rooms the server runs\n"
           "(Crazy Eights for four, every seat sending moves), one line each, and their ratio.\n"
           "--compare-relay measures cardroom-relay (a bare relay of the same frames and the\n"
           "same fan-out) after the server, in the same run, and their ratio (throughput,\n"
           "latency and CPU per notification).\n"
           "--cluster K (2 or more) starts a redis-server and one cardroom-server node of a\n"
           "cluster on it, measures the rooms there, then the same rooms spread over K nodes,\n"
           "and then 200 joins by name on a node that is not the room's (redirect, connect to\n"
           "the room's node, hello, join with the ticket) against as many joins on the room's\n"
           "node; --server-threads N gives each node N loops.\n"
           "--idle I adds I lobby clients that only listen (after the rooms are up):\n"
           "room_kb is the started server's memory per room with its four members,\n"
           "idle_connection_kb per idle client.\n"
           "--hostile H runs H bad clients of each kind beside the rooms (a pinger that never\n"
           "reads its pongs, a lobby client that never reads, 40 unfinished upgrades, a junk\n"
           "sender, a room churner, a writer of the largest messages), each from its own\n"
           "loopback address and back whenever it is closed; the rooms then connect from\n"
           "addresses of their own and the started server keeps its default limits.\n"
           "Each measured line is\n"
           "rooms=R kind=K target=T loops=L connections=C writes_per_s=W moves_per_s=M\n"
           "notifications_per_s=N p50_ms=A p99_ms=B server_rss_mb=S ... server_cores=U\n"
           "server_user_us_per_notification=P server_kernel_us_per_notification=Q\n"
           "load_program_cores=V load=X: the started servers' CPU over the window (cores busy,\n"
           "and their user and kernel microseconds per notification), this program's own\n"
           "cores, and the machine's one-minute load average.\n";
}

}  // namespace Load
