/*
 * Builds the entry through which the rest of the program reaches Sevens: its names, opening room
 * properties, rules, board layout and controller. It also hands over a function that turns the
 * running controller's players and team piles back into room properties.
 */
#include "games/sevens/definition.hpp"

#include "games/sevens/game.hpp"
#include "games/sevens/props.hpp"

namespace Games::Sevens {

namespace {

Net::PropertySet Fields(const GameBase& base) {
    // The cast is unchecked, so base has to be the Sevens controller that this same definition
    // adds.
    const auto& game = static_cast<const Game&>(base);
    Net::PropertySet fields{{"current", GameMirror::SeatOf(game.CurrentPlayer)},
                            {"first", GameMirror::SeatOf(game.FirstPlayer)},
                            {"last", GameMirror::SeatOf(game.LastPlayer)}};
    // A team pile is in the room from its first trick on.
    const Net::PropertySet& room = GameBase::RoomProperties();
    if (room.contains("Pile0"))
        fields["Pile0"] = GameMirror::NamesOf(game.FirstPile);
    if (room.contains("Pile1"))
        fields["Pile1"] = GameMirror::NamesOf(game.SecondPile);
    return fields;
}

}  // namespace

GameDefinition Definition() {
    // The values fill the record by position, so their order must follow the members of
    // GameDefinition. The three keys at the end are the ones Fields puts in unconditionally; the
    // pile keys depend on the room.
    return {Core::GameName::Sdm,
            "sdm",
            "Sevens",
            "SdmTable",
            Localization::Translate::Translation::SedmiceHelp,
            {Localization::Translate::Translation::Sdm,
             "",
             {{{Cards::CardSuit::Heart, Cards::CardRank::Seven},
               {Cards::CardSuit::Spade, Cards::CardRank::Seven},
               {Cards::CardSuit::Diamond, Cards::CardRank::Ace}}}},  // its sevens
            &Props::Get,
            &Rules::GameRules::Of<Rules::SevensGame>(),
            BoardLayout::Heap,
            &AddController<Game>,
            &NoTableParts,
            {{"current", "first", "last"}, &Fields}};
}

}  // namespace Games::Sevens
