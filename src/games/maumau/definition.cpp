/*
 * Builds the Mau Mau entry for the list of games, together with the function that reports a
 * client's copy of the game's fields. That function must return the same five keys the entry lists
 * for the mirror, so a new mirrored field has to be added in both places.
 */
#include "games/maumau/definition.hpp"

#include "games/maumau/game.hpp"
#include "games/maumau/props.hpp"

namespace Games::Maumau {

namespace {

Net::PropertySet Fields(const GameBase& base) {
    // The cast holds because this entry's own factory creates the controller as a Game.
    const auto& game = static_cast<const Game&>(base);
    return Net::PropertySet{{Game::PropCurrent, GameMirror::SeatOf(game.CurrentPlayer)},
                            {Game::PropTaken, game.HasTakenCard},
                            {Game::PropClockwise, game.IsClockwise},
                            {Game::PropSevens, game.SevensDropped},
                            {Game::PropChosenSuit, static_cast<int>(game.ChosenSuit)}};
}

}  // namespace

GameDefinition Definition() {
    // The values are matched by position, so they must follow the member order of GameDefinition.
    // The mirror's memory function stays null by default, and the final true sets servedOnline.
    return {Core::GameName::Mau,
            "mau",
            "Mau Mau",
            "MauTable",
            Localization::Translate::Translation::MauHelp,
            {Localization::Translate::Translation::Mau,
             "",
             {{{Cards::CardSuit::Club, Cards::CardRank::Seven},
               {Cards::CardSuit::Heart, Cards::CardRank::Jack},
               {Cards::CardSuit::Spade, Cards::CardRank::Queen}}}},  // its jack
            &Props::Get,
            &Rules::GameRules::Of<Rules::MaumauGame>(),
            BoardLayout::Heap,
            &AddController<Game>,
            &Shedding::BuildTable,
            {{Game::PropCurrent, Game::PropTaken, Game::PropClockwise, Game::PropSevens,
              Game::PropChosenSuit},
             &Fields},
            true};
}

}  // namespace Games::Maumau
