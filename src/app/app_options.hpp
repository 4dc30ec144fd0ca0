#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/game_name.hpp"
#include "net/ws/websocket_endpoint.hpp"

namespace App {

// What the command line asks of one run of cardroom.
struct AppOptions {
    // The scene shown first: the lobby, or an offline room against bots.
    struct OfflineScene {
        Core::GameName game = Core::GameName::Cre;
        int players = 4;
    };

    bool help = false;
    bool version = false;
    bool verbose = false;  // the [debug] lines too
    bool headless = false;
    long long frames = 0;  // headless: stop after this many frames (0: no limit)
    double seconds = 0;    // stop once the engine clock reaches this (0: no limit)
    std::optional<Net::WebSocketEndpoint> server;
    // The embedded room server's port when no server is configured (0: any free port).
    std::optional<unsigned short> hostPort;
    std::string screenshot;  // PNG written after `after` seconds, then the run ends
    double after = 1;
    std::optional<OfflineScene> offline;
    std::string script;
    std::optional<int> seed;
    // The window's (or a headless run's) size in pixels; the "windowSize" setting otherwise.
    struct Size {
        int width = 1280;
        int height = 720;
    };
    std::optional<Size> size;

    // Nothing (and `error` set) when the arguments are not understood.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args,
                                           std::string& error);
    static std::string Usage();
    // "cardroom 0.1 (application version 2)".
    static std::string Version();
    // A game's code in the table of games ("cre").
    static std::optional<Core::GameName> GameFromKey(const std::string& key);
    // "1920x1080"; nothing unless both sides lie in 320..7680 (width) and 180..4320 (height).
    static std::optional<Size> SizeFromText(const std::string& text);
};

}  // namespace App
