#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "sim/sim_game_table.hpp"
#include "sim/sim_options.hpp"
#include "sim/simulation.hpp"

int main(int argc, char** argv) {
    Sim::SimOptions options;
    try {
        options = Sim::SimOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Sim::UsageError& e) {
        if (e.what()[0] != '\0')
            std::cerr << "cardroom-sim: " << e.what() << '\n';
        std::cerr << Sim::SimOptions::Usage();
        return 2;
    }
    const Sim::SimGameTable::Entry* game = Sim::SimGameTable::Find(options.game);
    if (game == nullptr) {
        std::cerr << "cardroom-sim: unknown game '" << options.game
                  << "' (the games are sdm, tbl, mau, cre, rem)\n";
        return 2;
    }

    Sim::Simulation simulation(options, *game, std::cout);
    const Sim::Simulation::Result result = simulation.Run();
    for (std::size_t seat = 0; seat < result.points.size(); ++seat)
        std::cout << "seat " << seat << ": " << result.points[seat] << " points\n";
    if (result.stalled)
        std::cout << "the run stopped before its last game ended\n";
    if (!result.chaos.empty())
        std::cout << "chaos: " << result.chaos << " stuck_tables=" << result.stuck
                  << " points_errors=" << result.pointsErrors << '\n';
    const double perSecond = result.wallSeconds > 0 ? result.games / result.wallSeconds : 0;
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f", perSecond);
    std::cout << "games=" << result.games << " steps=" << result.steps
              << " desyncs=" << result.desyncs << " lost_cards=" << result.lostCards
              << " games_per_s=" << rate << std::endl;
    if (result.stalled || result.stuck != 0 || result.pointsErrors != 0)
        return 1;
    return result.desyncs != 0 || result.lostCards != 0 ? 1 : 0;
}
