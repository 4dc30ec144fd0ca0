/*
 * Turns the command line into an AppOptions value, or into one error message. Parse walks the
 * arguments once, trying each first as a switch and then as a flag that takes the next argument,
 * which SetValue hands to a small parser for its type. Those parsers accept a text only as a whole
 * and leave their output alone on failure. Conflicts between flags are checked after the walk, so
 * the order of the flags does not matter. Usage and Version build the texts to print.
 */
#include "app/app_options.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "core/lobby.hpp"
#include "games/game_definition.hpp"

#ifndef CARDROOM_VERSION
// Fallback for builds that do not define the version on the compiler's command line.
#define CARDROOM_VERSION "0"
#endif

namespace App {

namespace {

// Accepts whole numbers from 1 up. from_chars stops at the first character that is not a digit, so
// the comparison with the end refuses "12x"; a number too large for long long comes back as an
// error.
bool ParseCount(const std::string& text, long long& out) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value <= 0)
        return false;
    out = value;
    return true;
}

// Port 0 is accepted here, and callers that need a real port check for it themselves. Parsing into
// an unsigned refuses a minus sign, and the range test comes before the narrowing cast, which
// would otherwise wrap.
bool ParsePort(const std::string& text, std::optional<unsigned short>& out) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 65535)
        return false;
    out = static_cast<unsigned short>(value);
    return true;
}

bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtod also reads "inf" and "nan", hence the isfinite test below. Zero passes: --after
    // allows it, while --seconds adds its own check.
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < 0)
        return false;
    out = value;
    return true;
}

// "lobby" or "offline:GAME:PLAYERS".
bool ParseScene(const std::string& text, std::optional<AppOptions::OfflineScene>& out) {
    if (text == "lobby") {
        // Clears a scene set by an earlier --scene, so the last one given wins.
        out.reset();
        return true;
    }
    const std::string prefix = "offline:";
    if (!text.starts_with(prefix))
        return false;
    const std::string rest = text.substr(prefix.size());
    // Splits at the first colon after the prefix: "offline:cre:4" leaves "cre:4", which gives the
    // key "cre" and the players "4". Any further colon ends up in the players text and is refused
    // there.
    const auto colon = rest.find(':');
    if (colon == std::string::npos)
        return false;
    const auto game = AppOptions::GameFromKey(rest.substr(0, colon));
    const std::string players = rest.substr(colon + 1);
    if (!game || (players != "2" && players != "4"))
        return false;
    out = AppOptions::OfflineScene{*game, players == "2" ? 2 : 4};
    return true;
}

// The flags that stand alone; false when `name` is none of them.
bool SetSwitch(const std::string& name, AppOptions& options) {
    if (name == "--help" || name == "-h")
        options.help = true;
    else if (name == "--version")
        options.version = true;
    else if (name == "--verbose")
        options.verbose = true;
    else if (name == "--headless")
        options.headless = true;
    else
        return false;
    return true;
}

// The flags followed by a value.
constexpr std::string_view kValueFlags[] = {"--frames",     "--seconds", "--server", "--host-port",
                                            "--screenshot", "--after",   "--scene",  "--script",
                                            "--seed",       "--size"};

// Whether `value` suits the flag `name` (one of kValueFlags).
bool SetValue(const std::string& name, const std::string& value, AppOptions& options) {
    // A refused value may already have been stored in `options`; that does no harm because Parse
    // then returns nothing.
    if (name == "--frames")
        return ParseCount(value, options.frames);
    if (name == "--seconds")
        return ParseSeconds(value, options.seconds) && options.seconds > 0;
    if (name == "--server") {
        options.server = Net::WebSocketEndpoint::Parse(value);
        // This address is one to connect to, so port 0 is refused here although --host-port takes
        // it.
        return options.server && options.server->port != 0;
    }
    if (name == "--host-port")
        return ParsePort(value, options.hostPort);
    if (name == "--screenshot") {
        options.screenshot = value;
        return !value.empty();
    }
    if (name == "--after")
        return ParseSeconds(value, options.after);
    if (name == "--scene")
        return ParseScene(value, options.offline);
    if (name == "--script") {
        options.script = value;
        return !value.empty();
    }
    if (name == "--size") {
        options.size = AppOptions::SizeFromText(value);
        return options.size.has_value();
    }
    if (name == "--seed") {
        long long seed = 0;
        // The upper bound is the largest 32-bit int, so the cast below keeps an accepted seed
        // unchanged. Accepted seeds run from 1 to 2147483647.
        const bool ok = ParseCount(value, seed) && seed <= 2147483647;
        options.seed = static_cast<int>(seed);
        return ok;
    }
    // Reached when a name stands in kValueFlags but has no branch above; Parse would then report a
    // bad value. A new flag needs both entries, and a line in Usage.
    return false;
}

}  // namespace

std::optional<Core::GameName> AppOptions::GameFromKey(const std::string& key) {
    // The table of games decides which keys exist, so --scene and the list in Usage draw on the
    // same codes.
    if (const Games::GameDefinition* game = Games::GameDefinition::Find(std::string_view(key)))
        return game->name;
    return std::nullopt;
}

std::optional<AppOptions::Size> AppOptions::SizeFromText(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    long long width = 0, height = 0;
    // "1920x1080" splits at index 4 into 1920 and 1080. An empty side fails in ParseCount, and so
    // does a second 'x', since "2x3" is not a whole number.
    if (!ParseCount(text.substr(0, x), width) || !ParseCount(text.substr(x + 1), height))
        return std::nullopt;
    // Checked on the long long values, before the casts to int could cut them short.
    if (width < 320 || width > 7680 || height < 180 || height > 4320)
        return std::nullopt;
    return Size{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args,
                                            std::string& error) {
    AppOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Switches such as --help do not stop the walk, so a bad argument after one is still an
        // error.
        if (SetSwitch(name, options))
            continue;
        if (std::find(std::begin(kValueFlags), std::end(kValueFlags), name) ==
            std::end(kValueFlags)) {
            error = "unknown argument " + name;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken as it stands, even when it begins with dashes: after
        // --script, "--verbose" would be the file name. The increment keeps the loop from reading
        // the value as a flag.
        const std::string& value = args[++i];
        if (!SetValue(name, value, options)) {
            error = "bad value for " + name + ": " + value;
            return std::nullopt;
        }
    }
    // A frame count is never 0 when given, because ParseCount refuses it, so a positive value
    // means that the flag was used.
    if (options.frames > 0 && !options.headless) {
        error = "--frames needs --headless";
        return std::nullopt;
    }
    if (!options.screenshot.empty() && options.headless) {
        error = "--screenshot needs the window (no --headless)";
        return std::nullopt;
    }
    return options;
}

std::string AppOptions::Usage() {
    std::string games;
    // Joins the codes with ", ", with no separator before the first.
    for (const Games::GameDefinition& game : Games::GameDefinition::All())
        games += (games.empty() ? "" : ", ") + std::string(game.code);
    return "usage: cardroom [--headless [--frames N]] [--seconds S] [--server HOST:PORT]\n"
           "                [--host-port PORT] [--verbose]\n"
           "                [--screenshot FILE.png [--after SECONDS]]\n"
           "                [--scene lobby|offline:GAME:PLAYERS] [--script FILE] [--seed N]\n"
           "                [--size WxH]\n"
           "       cardroom --help | --version\n"
           "  GAME: " +
           games +
           "; PLAYERS: 2 or 4\n"
           "  With no --server (and no \"server\" setting) a room server is hosted on\n"
           "  127.0.0.1:7350, or the one already listening there is used; --host-port (or the\n"
           "  \"hostPort\" setting) moves it to another port, 0 to any free one.\n"
           "  --verbose (or the \"verbose\" setting 1) adds the [debug] lines to the log.\n"
           "  --seed N fixes the shuffles, the bots' choices and the first start's name.\n"
           "  --size WxH (or the \"windowSize\" setting) sizes the window, 1280x720 by default;\n"
           "  headless runs lay out for it too.\n";
}

std::string AppOptions::Version() {
    // Starting from a std::string makes each + a string concatenation instead of pointer
    // arithmetic on literals.
    return std::string("cardroom ") + CARDROOM_VERSION + " (application version " +
           Core::Lobby::GameVersion + ")";
}

}  // namespace App
