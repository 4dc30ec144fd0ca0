#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/games.hpp"

namespace Rules {

// A game's rules as the layers above meet them at run time, without naming its position type:
// what its deck holds, where its cards lie in a room, and a table of bots playing it.
struct GameRules {
    // How a table of bots played one game.
    struct BotGame {
        int steps = 0;       // from the start state to the next game's start, or to the guard
        bool ended = false;  // the game reached its next start before the guard
        // Every card of the deck lay in exactly one pile after every step.
        bool everyCardOnce = true;
    };

    std::string_view code;  // "cre", the game's code in the table of games
    int deckSize = 0;
    // The room keys that hold cards besides "Deck", "Board" and the hands (team piles, melds).
    std::vector<std::string> extraPiles;
    // Bots in every seat play one game from `seed`, at most `maxSteps` steps.
    BotGame (*playBots)(int players, std::int32_t seed, int maxSteps) = nullptr;

    // The entry of one game of rules/games.hpp.
    template <class G>
    static const GameRules& Of();
};

namespace Detail {

template <class G>
bool EveryCardOnce(const typename G::Position& p, int deckSize) {
    std::array<int, kFullDeck> seen{};
    int total = 0;
    bool once = true;
    G::ForEachPile(p, [&](const Pile& pile) {
        for (Card card : pile) {
            once = once && ++seen[card] == 1;
            ++total;
        }
    });
    return once && total == deckSize;
}

template <class G>
GameRules::BotGame PlayBots(int players, std::int32_t seed, int maxSteps) {
    auto p = G::Initial(players);
    const int deckSize = p.deck.Size();
    BotContext bots(seed);
    BotStep<G>(p, bots);
    GameRules::BotGame game;
    for (game.steps = 1; game.steps < maxSteps && !game.ended; ++game.steps) {
        game.ended = BotStep<G>(p, bots);
        game.everyCardOnce = game.everyCardOnce && EveryCardOnce<G>(p, deckSize);
    }
    return game;
}

}  // namespace Detail

template <class G>
const GameRules& GameRules::Of() {
    static const GameRules rules{G::kCode, G::Initial(2).deck.Size(), G::ExtraPiles(),
                                 &Detail::PlayBots<G>};
    return rules;
}

}  // namespace Rules
