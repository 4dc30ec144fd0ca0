/*
 * Plays complete card games through the server core and checks both the recorded transcript and
 * the frames the clients received. Play seats the players, moves the clock until the recorder
 * holds a finished game and has the rules replay it. HiddenBySteps then rebuilds the room from the
 * transcript to learn which cards were secret at each step, and Strings collects the names in each
 * frame to compare with them. Each test runs Play twice on the same core, once with an idle human
 * and once with one that plays.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "net/authority/seat_player.hpp"
#include "net/authority_fixture.hpp"
#include "rules/games.hpp"
#include "rules/transcript_replay.hpp"

namespace {

using NetTest::Json;

// The cards an audience may not see after each recorded write, by the write's step: the deck
// and every hand but its own.
std::map<int, std::set<std::string>> HiddenBySteps(const std::string& transcript, int seat) {
    std::map<int, std::set<std::string>> hidden;
    std::istringstream lines(transcript);
    std::string line;
    Json room = Json::object();
    int players = 0;
    while (std::getline(lines, line)) {
        const Json entry = Json::parse(line);
        // The create entry carries the starting properties and the number of seats, and the
        // entries after it carry only changes, so it has to come first.
        if (entry.contains("create")) {
            room = entry.at("create");
            players = entry.at("maxPlayers").get<int>();
            continue;
        }
        // A null removes the property, and any other value replaces it whole.
        for (const auto& [key, value] : entry.at("props").items()) {
            if (value.is_null())
                room.erase(key);
            else
                room[key] = value;
        }
        // The step is read from the merged room, so a write that does not change it counts for the
        // step before. Cards of several writes at one step add up in one set.
        std::set<std::string>& cards = hidden[room.at("step").get<int>()];
        for (int s = -1; s < players; ++s) {
            const std::string key = s < 0 ? "Deck" : "Hand" + std::to_string(s);
            if (s == seat || !room.contains(key))
                continue;
            for (const Json& card : room.at(key))
                cards.insert(card.get<std::string>());
        }
    }
    return hidden;
}

// Gathers string values at any depth. Iterating a JSON object yields its values and not its keys,
// so property names are not collected, and numbers, booleans and nulls are ignored.
void Strings(const Json& value, std::set<std::string>& out) {
    if (value.is_string())
        out.insert(value.get<std::string>());
    else if (value.is_array() || value.is_object())
        for (const Json& element : value)
            Strings(element, out);
}

// One human, bots on the other seats and a spectator, until a game ends. The human either lets
// every turn run out or plays from what it sees; the server takes every move it sends, the
// recorded game satisfies the rules core's referee, and no frame to the human or the spectator
// names a card hidden from it at that step.
class WholeGame : public NetTest::AuthorityTest {
  protected:
    // G supplies the game's code and selects the replay. The seed also goes into the nicknames and
    // the room name, so two games on one core do not collide: seeds 1 and 11 give rooms t1 and
    // t11.
    template <class G>
    void Play(int seats, std::int32_t seed, bool plays) {
        SCOPED_TRACE(std::string(G::kCode) + " for " + std::to_string(seats));
        SeedFrom(seed);
        // The loop below stops as soon as a game is kept, so a transcript left from an earlier
        // call would end it at once.
        kept.games.clear();
        const std::string room = "t" + std::to_string(seed);
        const std::string nick = "alice" + std::to_string(seed);
        const Net::ConnectionId alice = CreateRun(nick, G::kCode, seats, room);
        const Net::ConnectionId carol = JoinRoom("carol" + std::to_string(seed), room);
        Claim(alice, 0, nick);
        Json bots = Json::object();
        // Seat 0 is the human's. With four seats this fills player1-ID to player3-ID, all sent in
        // one request.
        for (int seat = 1; seat < seats; ++seat)
            bots["player" + std::to_string(seat) + "-ID"] = "-1";
        Request(alice, {{"type", "setProps"}, {"props", bots}});
        std::size_t read = 0;
        Rules::RoomProperties view;
        int moves = 0;
        // Each pass moves the clock half a second, so a game that never ends is given up after
        // 20000 simulated seconds.
        for (int i = 0; i < 40000 && kept.games.empty(); ++i) {
            Wait(0.5, 0.5);
            // The position survives from pass to pass, so each message is applied to the view once
            // and in the order received.
            for (; read < sink.received[alice].size(); ++read) {
                const Json& message = sink.received[alice][read];
                if (message.at("type") == "joined")
                    Net::Authority::ApplyProps(view, message.at("room").at("props"));
                else if (message.at("type") == "props")
                    Net::Authority::ApplyProps(view, message.at("props"));
            }
            if (!plays)
                continue;
            // The move is chosen from the view alone, which holds just what this connection was
            // sent. An empty result means there is nothing to play on this pass.
            if (const auto move = Net::Authority::SeatMove(G::kCode, seats, 0, view, i)) {
                Raw(alice, move->ToJson().dump());
                ++moves;
            }
        }
        // This has to be a fatal check, because the code below reads the first transcript.
        ASSERT_EQ(kept.games.size(), 1u) << ViewOf(carol).dump();
        EXPECT_TRUE(Take(alice, "moveRefused").empty()) << Take(alice, "moveRefused")[0].dump();
        // Without a minimum, a run in which no move was ever offered would pass as a played game.
        if (plays) {
            EXPECT_GT(moves, 3);
        }
        const std::string& transcript = kept.games.front();

        // The game's code and the process id keep test processes running at the same time from
        // writing to the same file.
        const auto path = std::filesystem::temp_directory_path() /
                          ("cardroom-authority-" + std::string(G::kCode) + "-" +
                           std::to_string(getpid()) + ".jsonl");
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before the replay opens it.
        std::ofstream(path) << transcript;
        const auto replayed = RulesTest::Replay<G>(path.string());
        std::filesystem::remove(path);
        EXPECT_GT(replayed.decisions, 3);

        for (const auto& [id, seat] : {std::pair{alice, 0}, std::pair{carol, -1}}) {
            const auto hidden = HiddenBySteps(transcript, seat);
            int checked = 0;
            for (const Json& message : sink.received[id]) {
                // Only a frame that names its step can be matched with the record.
                if (message.at("type") != "props" || !message.at("props").contains("step"))
                    continue;
                const auto found = hidden.find(message.at("props").at("step").get<int>());
                if (found == hidden.end())
                    continue;  // the next game's first moves, after the record ended
                std::set<std::string> named;
                Strings(message.at("props"), named);
                for (const std::string& name : named)
                    ASSERT_FALSE(found->second.contains(name))
                        << "seat " << seat << " was told " << name << " in " << message.dump();
                ++checked;
            }
            // Ensures that the comparison really took place, since skipped frames would otherwise
            // let the loop pass without checking anything.
            EXPECT_GT(checked, 10);
        }
        // The deal is published once the game is decided.
        const Json create = Json::parse(transcript.substr(0, transcript.find('\n')));
        // Cuts out the second line, the first write after the create entry. In "A\nBC\n" the line
        // breaks are at 1 and 4, so it takes 4 - 1 - 1 = 2 characters from position 2, "BC".
        const std::string firstWrite = transcript.substr(
            transcript.find('\n') + 1,
            transcript.find('\n', transcript.find('\n') + 1) - transcript.find('\n') - 1);
        const Json dealt = Json::parse(firstWrite).at("props").at("seed");
        bool published = false;
        // A frame without a seed yields null here, which does not equal the dealt number.
        for (const Json& message : sink.received[carol])
            published = published || (message.at("type") == "props" &&
                                      message.at("props").value("seed", Json()) == dealt);
        EXPECT_TRUE(published);
        // The create entry may hold a seed, but not the one used for this deal, which would give
        // the deal away from the start.
        EXPECT_FALSE(create.at("create").contains("seed") &&
                     create.at("create").at("seed") == dealt);
    }
};
SERVER_LOOPS_SUITE(WholeGame);

TEST_P(WholeGame, CrazyEights) {
    Play<Rules::CrazyEightsGame>(2, 1, false);
    Play<Rules::CrazyEightsGame>(4, 11, true);
}
TEST_P(WholeGame, Maumau) {
    Play<Rules::MaumauGame>(4, 2, false);
    Play<Rules::MaumauGame>(2, 12, true);
}
TEST_P(WholeGame, Sevens) {
    Play<Rules::SevensGame>(4, 3, false);
    Play<Rules::SevensGame>(2, 13, true);
}
TEST_P(WholeGame, Tablanet) {
    Play<Rules::TablanetGame>(2, 4, false);
    Play<Rules::TablanetGame>(4, 14, true);
}
TEST_P(WholeGame, Remi) {
    Play<Rules::RemiGame>(2, 5, false);
    // A fatal failure inside Play returns from Play only, so this second game runs even if the
    // first one failed.
    Play<Rules::RemiGame>(4, 15, true);
}

}  // namespace
