// What every client does for each deal: seed the generator from the room's seed and shuffle
// the full deck of card names.
#include <benchmark/benchmark.h>

#include "cards/deck.hpp"
#include "extensions/list_extensions.hpp"
#include "utils/subtractive_random.hpp"

namespace {

void SeedAndShuffle52(benchmark::State& state) {
    const auto deck = Cards::Deck::Serialized52();
    int seed = 1;
    for (auto _ : state) {
        auto cards = deck;
        Utils::SubtractiveRandom rng(seed++);
        Extensions::ListExtensions::Shuffle(cards, rng);
        benchmark::DoNotOptimize(cards.data());
    }
}
BENCHMARK(SeedAndShuffle52);

void Draws(benchmark::State& state) {
    Utils::SubtractiveRandom rng(7);
    for (auto _ : state)
        benchmark::DoNotOptimize(rng.Next(52));
}
BENCHMARK(Draws);

}  // namespace

BENCHMARK_MAIN();
