#pragma once

#include <string>
#include <vector>

#include "net/authority/game_recorder.hpp"
#include "net/server_core_fixture.hpp"

namespace NetTest {

// Keeps each finished game's transcript.
struct KeptGames : Net::Authority::GameRecorder {
    void Finished(std::string_view, std::string_view transcript) override {
        games.emplace_back(transcript);
    }
    std::vector<std::string> games;
};

// A server core on a clock of the test's, recording the games of the rooms it runs.
class AuthorityTest : public ServerCoreTest {
  protected:
    AuthorityTest() {
        core.SetSteadyClock([this] { return now; });
        core.SetGameRecorder(&kept);
    }

    // Deals and bots' draws from this seed on (reproducible games).
    void SeedFrom(std::int32_t seed) {
        core.SetSeedSource([this, seed]() mutable { return seed + seeds++; });
    }

    // The room as the connection sees it: its joined properties with every props applied.
    Json ViewOf(Net::ConnectionId id) {
        Json view = Json::object();
        for (const Json& message : sink.received[id]) {
            if (message.at("type") == "joined") {
                view = message.at("room").at("props");
            } else if (message.at("type") == "props") {
                for (const auto& [key, value] : message.at("props").items()) {
                    if (value.is_null()) {
                        view.erase(key);
                    } else {
                        view[key] = value;
                    }
                }
            }
        }
        return view;
    }

    std::size_t Received(Net::ConnectionId id) { return sink.received[id].size(); }

    // Time goes on by `seconds` in steps, the core making the moves that fall due.
    void Wait(double seconds, double step = 0.25) {
        for (double end = now + seconds; now < end;) {
            now += step;
            core.Flush();
        }
    }

    Net::ConnectionId CreateRun(const std::string& nick, const std::string& game, int seats,
                                const std::string& room = "t") {
        return CreateRoom(nick, {{"room", room},
                                 {"maxPlayers", seats},
                                 {"lobbyProps", {"game", "speed"}},
                                 {"authority", {{"game", game}, {"speed", 0}}}});
    }

    void Claim(Net::ConnectionId id, int seat, const std::string& holder) {
        const std::string key = "player" + std::to_string(seat);
        Request(id, {{"type", "setProps"},
                     {"props", {{key + "-ID", holder}, {key + "-Name", holder}}}});
    }

    void Move(Net::ConnectionId id, Json move) {
        move["type"] = "move";
        Request(id, std::move(move));
    }

    double now = 1000;
    std::int32_t seeds = 0;
    KeptGames kept;
};

}  // namespace NetTest
