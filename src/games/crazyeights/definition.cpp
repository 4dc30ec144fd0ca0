/*
 * Builds the Crazy Eights entry for the table of games, joining its texts, sample cards, rules,
 * layout and controller. Two callbacks go with it: one reports the current seat and chosen suit as
 * properties, the other a digest of the eights memory.
 */
#include "games/crazyeights/definition.hpp"

#include "games/crazyeights/game.hpp"
#include "games/crazyeights/props.hpp"

namespace Games::CrazyEights {

namespace {

Net::PropertySet Fields(const GameBase& base) {
    // The cast is unchecked, so this callback may be given only a Crazy Eights controller.
    const auto& game = static_cast<const Game&>(base);
    return Net::PropertySet{{Game::PropCurrent, GameMirror::SeatOf(game.CurrentPlayer)},
                            {Game::PropChosenSuit, static_cast<int>(game.ChosenSuit)}};
}

std::size_t Memory(const GameBase& game) {
    return static_cast<const Game&>(game).EightsLaid.Digest();
}

}  // namespace

GameDefinition Definition() {
    // The initializers are positional and must follow the field order of GameDefinition.
    return {Core::GameName::Cre,
            "cre",
            "Crazy Eights",
            "CreTable",
            Localization::Translate::Translation::CreHelp,
            {Localization::Translate::Translation::Cre,
             "",
             {{{Cards::CardSuit::Spade, Cards::CardRank::Eight},
               {Cards::CardSuit::Heart, Cards::CardRank::Eight},
               {Cards::CardSuit::Club, Cards::CardRank::King}}}},  // its eights
            &Props::Get,
            &Rules::GameRules::Of<Rules::CrazyEightsGame>(),
            BoardLayout::Heap,
            &AddController<Game>,
            &Shedding::BuildTable,
            {{Game::PropCurrent, Game::PropChosenSuit}, &Fields, &Memory},
            true};
}

}  // namespace Games::CrazyEights
