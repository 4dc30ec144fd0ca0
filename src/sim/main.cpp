/*
 * Runs the card room simulator from the command line and turns its result into an exit code. After
 * parsing the options it takes one of three paths: checking recorded games, an authoritative run,
 * or a plain simulation. The last two need a known game and share Report for their totals. The
 * code is 0 when no fault is counted, 1 when one is or no record is found, and 2 for bad usage or
 * an unreadable record directory.
 */
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/authoritative_run.hpp"
#include "sim/record_referee.hpp"
#include "sim/sim_game_table.hpp"
#include "sim/sim_options.hpp"
#include "sim/simulation.hpp"

namespace {

// The points, the faults and the totals line; the exit code of the run.
int Report(const Sim::Simulation::Result& result) {
    for (std::size_t seat = 0; seat < result.points.size(); ++seat)
        std::cout << "seat " << seat << ": " << result.points[seat] << " points\n";
    if (result.stalled)
        std::cout << "the run stopped before its last game ended\n";
    if (!result.chaos.empty())
        std::cout << "chaos: " << result.chaos << " stuck_tables=" << result.stuck
                  << " points_errors=" << result.pointsErrors << '\n';
    // A run that took no measurable time gives a rate of 0 instead of a division by zero.
    const double perSecond = result.wallSeconds > 0 ? result.games / result.wallSeconds : 0;
    char rate[32];
    // One decimal: a rate of 1.54 prints as 1.5.
    std::snprintf(rate, sizeof rate, "%.1f", perSecond);
    std::cout << "games=" << result.games << " steps=" << result.steps
              << " desyncs=" << result.desyncs << " lost_cards=" << result.lostCards
              << " games_per_s=" << rate << std::endl;
    if (result.stalled || result.stuck != 0 || result.pointsErrors != 0)
        return 1;
    return result.desyncs != 0 || result.lostCards != 0 ? 1 : 0;
}

int CheckRecord(const std::string& directory) {
    try {
        const auto totals = Sim::RecordReferee::CheckDirectory(directory, std::cout);
        // A directory without records is a failure, so a wrong path does not pass as a success.
        if (totals.checked == 0) {
            std::cerr << "cardroom-sim: no recorded game (*.jsonl) in " << directory << '\n';
            return 1;
        }
        return totals.failed == 0 ? 0 : 1;
    } catch (const std::runtime_error& e) {
        std::cerr << "cardroom-sim: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Sim::SimOptions options;
    try {
        options = Sim::SimOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Sim::UsageError& e) {
        // An empty message brings the usage text alone.
        if (e.what()[0] != '\0')
            std::cerr << "cardroom-sim: " << e.what() << '\n';
        std::cerr << Sim::SimOptions::Usage();
        return 2;
    }
    // Comes before the game lookup, since a record names its own game and options.game is not
    // needed.
    if (options.checkRecord)
        return CheckRecord(*options.checkRecord);
    const Sim::SimGameTable::Entry* game = Sim::SimGameTable::Find(options.game);
    if (game == nullptr) {
        std::cerr << "cardroom-sim: unknown game '" << options.game
                  << "' (the games are sdm, tbl, mau, cre, rem)\n";
        return 2;
    }

    if (options.authoritative) {
        Sim::AuthoritativeRun run(options, *game, std::cout);
        const Sim::AuthoritativeRun::Result result = run.Run();
        std::cout << "authoritative: members=" << result.members << " frames=" << result.frames
                  << " leaks=" << result.leaks << " moves=" << result.moves
                  << " refused=" << result.refused << " late=" << result.late
                  << " game_clients=" << result.gameClients << '\n';
        const int code = Report(result.totals);
        // Leaks and refused moves fail the run even when Report finds nothing; late is printed but
        // does not count.
        return code != 0 || result.leaks != 0 || result.refused != 0 ? 1 : 0;
    }
    Sim::Simulation simulation(options, *game, std::cout);
    return Report(simulation.Run());
}
