#include "app/app_options.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace App {

namespace {

bool ParseCount(const std::string& text, long long& out) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value <= 0)
        return false;
    out = value;
    return true;
}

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
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < 0)
        return false;
    out = value;
    return true;
}

// "lobby" or "offline:GAME:PLAYERS".
bool ParseScene(const std::string& text, std::optional<AppOptions::OfflineScene>& out) {
    if (text == "lobby") {
        out.reset();
        return true;
    }
    const std::string prefix = "offline:";
    if (!text.starts_with(prefix))
        return false;
    const std::string rest = text.substr(prefix.size());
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

}  // namespace

std::optional<Core::GameName> AppOptions::GameFromKey(const std::string& key) {
    if (key == "sdm")
        return Core::GameName::Sdm;
    if (key == "tbl")
        return Core::GameName::Tbl;
    if (key == "mau")
        return Core::GameName::Mau;
    if (key == "cre")
        return Core::GameName::Cre;
    if (key == "rem")
        return Core::GameName::Rem;
    return std::nullopt;
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args,
                                            std::string& error) {
    AppOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--headless") {
            options.headless = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = name.starts_with("--") ? name + " needs a value" : "unknown argument " + name;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        bool ok = true;
        if (name == "--frames") {
            ok = ParseCount(value, options.frames);
        } else if (name == "--seconds") {
            ok = ParseSeconds(value, options.seconds) && options.seconds > 0;
        } else if (name == "--server") {
            options.server = Net::WebSocketEndpoint::Parse(value);
            ok = options.server && options.server->port != 0;
        } else if (name == "--host-port") {
            ok = ParsePort(value, options.hostPort);
        } else if (name == "--screenshot") {
            options.screenshot = value;
            ok = !value.empty();
        } else if (name == "--after") {
            ok = ParseSeconds(value, options.after);
        } else if (name == "--scene") {
            ok = ParseScene(value, options.offline);
        } else if (name == "--script") {
            options.script = value;
            ok = !value.empty();
        } else if (name == "--seed") {
            long long seed = 0;
            ok = ParseCount(value, seed) && seed <= 2147483647;
            options.seed = static_cast<int>(seed);
        } else {
            error = "unknown argument " + name;
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value for " + name + ": " + value;
            return std::nullopt;
        }
    }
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
    return "usage: cardroom [--headless [--frames N]] [--seconds S] [--server HOST:PORT]\n"
           "                [--host-port PORT]\n"
           "                [--screenshot FILE.png [--after SECONDS]]\n"
           "                [--scene lobby|offline:GAME:PLAYERS] [--script FILE] [--seed N]\n"
           "  GAME: sdm, tbl, mau, cre, rem; PLAYERS: 2 or 4\n"
           "  With no --server (and no \"server\" setting) a room server is hosted on\n"
           "  127.0.0.1:7350, or the one already listening there is used; --host-port (or the\n"
           "  \"hostPort\" setting) moves it to another port, 0 to any free one.\n";
}

}  // namespace App
