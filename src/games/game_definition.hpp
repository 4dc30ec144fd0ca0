#pragma once

#include <string_view>
#include <vector>

#include "core/game_name.hpp"
#include "localization/translate.hpp"
#include "net/property_set.hpp"

namespace Games {

// One game as the rest of the program meets it. The lobby, the room's tables, the app's
// options and the simulator find the games here; a new game is its folder and one entry in
// All().
struct GameDefinition {
    Core::GameName name;
    std::string_view code;         // "cre": --scene offline:cre:4, cardroom-sim --game cre
    std::string_view displayName;  // "Crazy Eights", in messages and the log
    std::string_view tableName;    // "CreTable", the object its piles and controller sit on
    Localization::Translate::Translation helpKey;  // its rules, in the lobby's help
    // The room properties a new room of the game is created with.
    Net::PropertySet (*initialProperties)();

    // Every game this build carries, in the lobby's order.
    static const std::vector<GameDefinition>& All();
    static const GameDefinition* Find(Core::GameName name);
    static const GameDefinition* Find(std::string_view code);
};

}  // namespace Games
