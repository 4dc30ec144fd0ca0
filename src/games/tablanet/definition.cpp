/*
 * Describes Tablanet to the frame as one value: its names and help text, starting properties,
 * rules, board layout and the controller to add. It also lists room keys together with Fields,
 * which gives the same facts as a running controller holds them, with players turned into seat
 * numbers and piles into card names.
 */
#include "games/tablanet/definition.hpp"

#include "games/tablanet/game.hpp"
#include "games/tablanet/props.hpp"

namespace Games::Tablanet {

namespace {

Net::PropertySet Fields(const GameBase& base) {
    // The cast is unchecked, so base has to be the controller that Definition() adds.
    const auto& game = static_cast<const Game&>(base);
    // Until the table has shown a position, both tabla counts read 0.
    return Net::PropertySet{{"current", GameMirror::SeatOf(game.CurrentPlayer)},
                            {"first", GameMirror::SeatOf(game.FirstPlayer)},
                            {"last", GameMirror::SeatOf(game.LastPlayer)},
                            {"tablesFirst", game.Tables()[0]},
                            {"tablesSecond", game.Tables()[1]},
                            {"Pile0", GameMirror::NamesOf(game.FirstPile)},
                            {"Pile1", GameMirror::NamesOf(game.SecondPile)}};
}

}  // namespace

GameDefinition Definition() {
    return {Core::GameName::Tbl,
            "tbl",
            "Tablanet",
            "TblTable",
            Localization::Translate::Translation::TblHelp,
            {Localization::Translate::Translation::Tbl,
             "",
             {{{Cards::CardSuit::Diamond, Cards::CardRank::Ten},
               {Cards::CardSuit::Club, Cards::CardRank::Two},
               {Cards::CardSuit::Spade, Cards::CardRank::Jack}}}},  // a capture
            &Props::Get,
            &Rules::GameRules::Of<Rules::TablanetGame>(),
            BoardLayout::Spread,
            &AddController<Game>,
            &NoTableParts,
            {{"current", "first", "last", "tablesFirst", "tablesSecond"}, &Fields}};
}

}  // namespace Games::Tablanet
