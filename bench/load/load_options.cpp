#include "load/load_options.hpp"

#include <cstdlib>

namespace Load {

namespace {

bool ToNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && out >= 0;
}

}  // namespace

std::optional<LoadOptions> LoadOptions::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
    LoadOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--authoritative") {
            options.authoritative = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = "unknown option or missing value: " + name;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        double number = 0;
        if (name == "--server") {
            options.server = Net::WebSocketEndpoint::Parse(value);
            if (!options.server) {
                error = "--server wants HOST:PORT";
                return std::nullopt;
            }
        } else if (!ToNumber(value, number)) {
            error = name + " wants a number, not '" + value + "'";
            return std::nullopt;
        } else if (name == "--rooms" && number >= 1) {
            options.rooms = static_cast<int>(number);
        } else if (name == "--seconds" && number > 0) {
            options.seconds = number;
        } else if (name == "--rate") {
            options.rate = number;
        } else if (name == "--threads" && number >= 1) {
            options.threads = static_cast<int>(number);
        } else if (name == "--hostile") {
            options.hostile = static_cast<int>(number);
        } else {
            error = "unknown option or bad value: " + name + " " + value;
            return std::nullopt;
        }
    }
    return options;
}

const char* LoadOptions::Usage() {
    return "usage: cardroom-load --rooms R --seconds S [--rate W] [--server HOST:PORT] "
           "[--threads T] [--hostile H] [--authoritative]\n"
           "--authoritative measures plain rooms and then as many rooms the server runs\n"
           "(Crazy Eights for four, every seat sending moves), one line each, and their ratio.\n"
           "\n"
           "Runs R rooms of 4 WebSocket clients against a room server. Each room streams\n"
           "compare-and-set writes guarded by \"step\"; every fourth step all four members send\n"
           "the same write at once. --rate W paces each room at W applied writes per second\n"
           "(default 2); --rate 0 sends the next write as soon as the last one's notification\n"
           "arrived. Without --server a cardroom-server from beside this program is started on\n"
           "a free loopback port (server_rss_mb is 0 for a server given with --server).\n"
           "--hostile H runs H bad clients of each kind beside the rooms (a pinger that never\n"
           "reads its pongs, a lobby client that never reads, 40 unfinished upgrades, a junk\n"
           "sender, a room churner, a writer of the largest messages), each from its own\n"
           "loopback address and back whenever it is closed; the rooms then connect from\n"
           "addresses of their own and the started server keeps its default limits.\n"
           "The last line is\n"
           "rooms=R connections=C writes_per_s=W notifications_per_s=N p50_ms=A p99_ms=B "
           "server_rss_mb=M\n";
}

}  // namespace Load
