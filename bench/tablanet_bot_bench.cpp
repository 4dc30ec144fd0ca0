// The computer player's capture search, run on the master client for every bot move: a full
// hand against a crowded board, and a typical board of four.
#include <benchmark/benchmark.h>

#include <vector>

#include "cards/card_name.hpp"
#include "cards/deck.hpp"
#include "extensions/list_extensions.hpp"
#include "rules/tablanet/bot_rules.hpp"
#include "utils/subtractive_random.hpp"

namespace {

using Rules::Tablanet::BotRules;
using Rules::Tablanet::RuleCard;

std::vector<RuleCard> Shuffled(int seed) {
    auto names = Cards::Deck::Serialized52();
    Utils::SubtractiveRandom rng(seed);
    Extensions::ListExtensions::Shuffle(names, rng);
    std::vector<RuleCard> cards;
    for (const auto& name : names)
        cards.push_back(Cards::CardName::Parse(name));
    return cards;
}

void GetBotTakeMove(benchmark::State& state) {
    const auto boardSize = state.range(0);
    // A few deals, so that one lucky layout does not decide the figure.
    std::vector<std::vector<RuleCard>> hands;
    std::vector<std::vector<RuleCard>> boards;
    for (int seed = 1; seed <= 16; ++seed) {
        const auto deck = Shuffled(seed);
        hands.emplace_back(deck.begin(), deck.begin() + 6);
        boards.emplace_back(deck.begin() + 6, deck.begin() + 6 + boardSize);
    }
    size_t i = 0;
    for (auto _ : state) {
        auto move = BotRules::GetBotTakeMove(hands[i], boards[i]);
        benchmark::DoNotOptimize(move);
        i = (i + 1) % hands.size();
    }
}
BENCHMARK(GetBotTakeMove)->Arg(4)->Arg(12)->Arg(24)->Arg(46);

}  // namespace
BENCHMARK_MAIN();
