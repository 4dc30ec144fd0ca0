/*
 * Describes Remi to the code shared by the games: names, help, sample cards, rules, board layout
 * and controller, plus two functions that report a running game's state. Fields gives the local
 * view of the room's properties, and Memory condenses the discards made into one number.
 */
#include "games/remi/definition.hpp"

#include "games/remi/game.hpp"
#include "games/remi/props.hpp"

namespace Games::Remi {

namespace {

Net::PropertySet Fields(const GameBase& base) {
    // The cast is unchecked, so this function may only be given a Remi controller; the same holds
    // for Memory.
    const auto& game = static_cast<const Game&>(base);
    Net::PropertySet fields{{Game::PropCurrent, GameMirror::SeatOf(game.CurrentPlayer)}};
    // Written from the first refill and the first meld on.
    const Net::PropertySet& room = GameBase::RoomProperties();
    // A key the room does not hold yet is left out, so the local view does not show a field that
    // was never written.
    if (room.contains(Game::PropRefills))
        fields[Game::PropRefills] = game.Refills;
    // Each meld has its own key, so with three local melds and only the first two in the room, two
    // are reported.
    for (std::size_t m = 0; m < game.Melds.size(); ++m) {
        const std::string key = Game::MeldKey(static_cast<int>(m));
        if (room.contains(key))
            fields[key] = GameMirror::NamesOf(game.Melds[m]);
    }
    return fields;
}

std::size_t Memory(const GameBase& game) {
    return static_cast<const Game&>(game).DiscardsMade.Digest();
}

}  // namespace

GameDefinition Definition() {
    // The values are positional, so their order must match the members of GameDefinition.
    return {Core::GameName::Rem,
            "rem",
            "Remi",
            "RemTable",
            Localization::Translate::Translation::RemHelp,
            {std::nullopt,
             "Remi",
             {{{Cards::CardSuit::Heart, Cards::CardRank::Queen},
               {Cards::CardSuit::Heart, Cards::CardRank::King},
               {Cards::CardSuit::Heart, Cards::CardRank::Ace}}}},  // a run
            &Props::Get,
            &Rules::GameRules::Of<Rules::RemiGame>(),
            BoardLayout::Heap,
            &AddController<Game>,
            &NoTableParts,
            // Chaos runs leave Remi out unless asked for it.
            {{Game::PropCurrent, Game::PropRefills}, &Fields, &Memory, false}};
}

}  // namespace Games::Remi
