/*
 * Turns the command line into a SimOptions or throws a UsageError that says what is wrong. Parse
 * first reads the flags one by one and remembers which of the required ones were given. It then
 * refuses combinations that do not go together, fills in what --chaos or --steps implies, and only
 * at the end asks for the required flags. That order matters, because values filled in count as
 * given.
 */
#include "sim/sim_options.hpp"

#include <charconv>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "games/game_definition.hpp"

namespace Sim {

namespace {

template <class T>
T Number(const std::string& flag, const std::string& text, T min, T max) {
    // The whole text must be the number: an empty text, "12x" and "+5" are refused, and so is a
    // minus sign for an unsigned type. Both bounds are allowed values.
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // A number too large for T is reported through ec, so it is refused here rather than wrapped
    // into the range.
    if (ec != std::errc() || ptr != end || value < min || value > max)
        throw UsageError(flag + " takes a number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not '" + text + "'");
    return value;
}

// The options after --game.
constexpr const char* kUsageRest =
    "  --players     seats at the table, 2 or 4\n"
    "  --games       games to play, at least 1 (may be left out with --steps)\n"
    "  --clients     engines taking part, 1 (offline) to the number of players (online);\n"
    "                their users take the first seats, bots the others\n"
    "  --seed        seeds every generator of the run\n"
    "  --humans      timer: humans let the turn timer play; auto: they click the first\n"
    "                allowed action (default auto; at Remi's table they lay down melds\n"
    "                and lay cards off at random); none: bots hold every seat and the\n"
    "                one client watches (offline, --clients 1 only)\n"
    "  --latency-ms  network latency range in milliseconds, online only (default 10-50)\n"
    "  --transcript  writes every applied room write to FILE, one JSON object a line\n"
    "  --steps       ends the run after N applied writes, whatever the games\n"
    "  --chaos       faults at random moments from SEED (members leaving and coming\n"
    "                back, dropped connections, frozen clients, master hand-overs and\n"
    "                departures, latency spikes, a server restart from its journal);\n"
    "                alone it also picks the game, the room and the clients from SEED\n"
    "  --authoritative  the server runs the room: it deals, plays the bots and the\n"
    "                run-out turns and shows each member only what its seat may see; the\n"
    "                clients take the first seats (game clients where the game's client\n"
    "                plays such rooms, else members that move as the rules' bot would from\n"
    "                what they see, or leave it to the server's timer), a member watches\n"
    "                beside the bots, and every frame is searched for a card its receiver\n"
    "                may not see\n"
    "  --record      with --authoritative: the server writes each finished game into DIR\n"
    "                as cardroom-server --record does\n"
    "  --check-record  judges every *.jsonl game in DIR (cardroom-server --record, or\n"
    "                --transcript) by the rules and says which fail and why\n";

}  // namespace

const char* SimOptions::Usage() {
    // Built once and kept, since the returned pointer must stay valid after the call.
    static const std::string usage = [] {
        const auto& games = Games::GameDefinition::All();
        std::string codes, named;
        for (std::size_t i = 0; i < games.size(); ++i) {
            // Three games with codes a, b and c give "a|b|c" for the first line and "a (A), b (B)
            // or c (C)" for the description. The test for i == 0 comes first, so a single game
            // gets no "or".
            codes += (i ? "|" : "") + std::string(games[i].code);
            named += (i == 0                  ? ""
                      : i + 1 == games.size() ? " or "
                                              : ", ") +
                     std::string(games[i].code) + " (" + std::string(games[i].displayName) + ")";
        }
        return "usage: cardroom-sim --game " + codes +
               " --players 2|4 --games N --clients C\n"
               "                    --seed S [--humans timer|auto|none] [--latency-ms A-B]\n"
               "                    [--transcript FILE] [--steps N] [--chaos SEED]\n"
               "                    [--authoritative [--record DIR]]\n"
               "       cardroom-sim --check-record DIR\n"
               "  --game        the game: " +
               named + "\n" + kUsageRest;
    }();
    return usage.c_str();
}

SimOptions SimOptions::Parse(const std::vector<std::string>& args) {
    SimOptions options;
    // Kept apart from the options because a default value can't be told from one that was given.
    bool hasGame = false, hasPlayers = false, hasGames = false, hasClients = false, hasSeed = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Help leaves by the same exception as a mistake, with an empty message because nothing is
        // wrong. It is seen only where a flag is expected: in "--game --help" the second word is
        // taken as the game.
        if (flag == "--help" || flag == "-h")
            throw UsageError("");
        // Has no value, so it must be handled before the test for a following word; as the last
        // argument it would otherwise be refused.
        if (flag == "--authoritative") {
            options.authoritative = true;
            continue;
        }
        // From here on a flag needs a value, and the last word can't have one. This runs before
        // the flag is looked up, so an unknown "--x" at the end is told that it needs a value.
        if (i + 1 >= args.size())
            throw UsageError(flag.rfind("--", 0) == 0 ? flag + " needs a value"
                                                      : "unexpected argument '" + flag + "'");
        // Takes the next word whatever it looks like and steps over it. A flag given twice keeps
        // the later value.
        const std::string& value = args[++i];
        if (flag == "--game") {
            options.game = value;
            hasGame = true;
        } else if (flag == "--players") {
            options.players = Number<int>(flag, value, 2, 4);
            // Number checks only a range, so the 3 inside it is refused separately.
            if (options.players == 3)
                throw UsageError("--players takes 2 or 4");
            hasPlayers = true;
        } else if (flag == "--games") {
            options.games = Number<int>(flag, value, 1, 1000000);
            hasGames = true;
        } else if (flag == "--clients") {
            options.clients = Number<int>(flag, value, 1, 4);
            hasClients = true;
        } else if (flag == "--seed") {
            options.seed =
                Number<std::uint64_t>(flag, value, 0, std::numeric_limits<std::uint64_t>::max());
            hasSeed = true;
        } else if (flag == "--humans") {
            if (value == "timer")
                options.humans = Humans::Timer;
            else if (value == "auto")
                options.humans = Humans::Auto;
            else if (value == "none")
                options.humans = Humans::None;
            else
                throw UsageError("--humans takes timer, auto or none, not '" + value + "'");
        } else if (flag == "--latency-ms") {
            // Splits at the first dash: "10-50" gives 10 and 50. A leading or trailing dash leaves
            // one side empty, which Number refuses.
            const auto dash = value.find('-');
            if (dash == std::string::npos)
                throw UsageError("--latency-ms takes a range A-B, not '" + value + "'");
            options.latencyMinMs = Number<int>(flag, value.substr(0, dash), 0, 10000);
            options.latencyMaxMs = Number<int>(flag, value.substr(dash + 1), 0, 10000);
            // Equal bounds are allowed, so "20-20" asks for a fixed latency.
            if (options.latencyMaxMs < options.latencyMinMs)
                throw UsageError("--latency-ms: A must not be above B");
        } else if (flag == "--steps") {
            // Starts at 1, which leaves 0 to mean that no step limit was given; the tests below
            // rely on that.
            options.steps = Number<int>(flag, value, 1, 1000000000);
        } else if (flag == "--chaos") {
            options.chaos =
                Number<std::uint64_t>(flag, value, 0, std::numeric_limits<std::uint64_t>::max());
        } else if (flag == "--record") {
            if (value.empty())
                throw UsageError("--record needs a directory");
            options.record = value;
        } else if (flag == "--check-record") {
            if (value.empty())
                throw UsageError("--check-record needs a directory");
            options.checkRecord = value;
        } else if (flag == "--transcript") {
            if (value.empty())
                throw UsageError("--transcript needs a file name");
            options.transcript = value;
        } else {
            throw UsageError("unknown argument '" + flag + "'");
        }
    }
    if (options.checkRecord) {
        // Exactly the flag and its directory. Returning here skips the required flags, which only
        // a run needs.
        if (args.size() != 2)
            throw UsageError("--check-record takes no other argument");
        return options;
    }
    if (options.authoritative && options.chaos)
        throw UsageError("--authoritative runs without --chaos");
    if (options.record && !options.authoritative)
        throw UsageError("--record needs --authoritative");
    if (options.chaos) {
        // What was not asked for follows from the chaos seed: a game that ends (not Remi), the
        // room size, two or more clients, one game.
        std::vector<std::string_view> games;
        for (const Games::GameDefinition& game : Games::GameDefinition::All())
            if (game.mirror.chaos)
                games.push_back(game.code);
        const std::uint64_t c = *options.chaos;
        if (!hasGame)
            options.game = games[c % games.size()];
        // Dividing before taking the remainder makes the choices use different parts of the seed.
        // Seed 12 gives 12 / 4 = 3 with remainder 0, so 2 seats; seed 17 gives 4 with remainder 1,
        // so 4 seats.
        if (!hasPlayers)
            options.players = (c / 4) % 3 == 0 ? 2 : 4;
        // Must follow the choice of players, given or picked, as it depends on it. At 4 seats the
        // result is 2 to 4 clients: seed 17 gives 17 / 12 = 1, so 3 clients.
        if (!hasClients)
            options.clients = options.players == 2 ? 2 : 2 + static_cast<int>((c / 12) % 3);
        if (!hasSeed)
            options.seed = c;
        if (!hasGames && options.steps == 0)
            options.games = 1;
        // Marks the five as given, so the check for required flags below lets the run through.
        hasGame = hasPlayers = hasClients = hasSeed = hasGames = true;
        // Catches an explicit --clients 1, as the number picked above is at least 2.
        if (options.clients < 2)
            throw UsageError("--chaos needs an online room: --clients 2 or more");
        if (options.humans == Humans::None)
            throw UsageError("--chaos plays with scripted humans, not --humans none");
    }
    if (!hasGames && options.steps > 0) {
        // The highest count --games accepts, meant to leave the ending of the run to the step
        // limit.
        options.games = 1000000;
        hasGames = true;
    }
    // Names all five whichever is missing.
    if (!hasGame || !hasPlayers || !hasGames || !hasClients || !hasSeed)
        throw UsageError("--game, --players, --games, --clients and --seed are required");
    // Tested after the chaos choices, so it also holds a given number of clients against a picked
    // number of seats: --chaos 12 with --clients 4 picks 2 seats and is refused.
    if (options.clients > options.players)
        throw UsageError("--clients must not exceed --players");
    // With bots in every seat the one client only watches, so a second has no part. The rule is
    // the same in both modes; only the wording differs, as an authoritative run is not offline.
    if (options.humans == Humans::None && options.clients != 1)
        throw UsageError(options.authoritative
                             ? "--humans none has one client watch: --clients 1"
                             : "--humans none runs one offline client: --clients 1");
    return options;
}

}  // namespace Sim
