// The rules core alone: four bots play whole games on positions, one core, no engine, no room.
// One iteration is one game, from its Start to the next; the counters give games and moves
// (decisions and transitions) per second.
#include <benchmark/benchmark.h>

#include "rules/games.hpp"

namespace {

template <class G>
void SelfPlay(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    auto position = G::Initial(players);
    Rules::BotContext bots(1);
    Rules::BotStep<G>(position, bots);
    std::int64_t games = 0, steps = 0;
    for (auto _ : state) {
        while (!Rules::BotStep<G>(position, bots))
            ++steps;
        ++steps;
        ++games;
        benchmark::DoNotOptimize(position.deck.Size());
    }
    state.counters["games_per_s"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
    state.counters["steps_per_game"] = static_cast<double>(steps) / static_cast<double>(games);
}

BENCHMARK_TEMPLATE(SelfPlay, Rules::CrazyEightsGame)->Arg(4)->Arg(2);
BENCHMARK_TEMPLATE(SelfPlay, Rules::MaumauGame)->Arg(4)->Arg(2);
BENCHMARK_TEMPLATE(SelfPlay, Rules::SevensGame)->Arg(4)->Arg(2);
BENCHMARK_TEMPLATE(SelfPlay, Rules::TablanetGame)->Arg(4)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
