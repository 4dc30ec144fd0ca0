#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card_rank.hpp"
#include "cards/card_suit.hpp"
#include "core/game_name.hpp"
#include "engine/game_object.hpp"
#include "localization/translate.hpp"
#include "net/property_set.hpp"
#include "rules/game_rules.hpp"

namespace Cards {
class CardStack;
}

namespace Core {
class Player;
}

namespace Games {

class GameBase;

// How a table lays out its board: heaped in the middle, or side by side over a wide area with
// the deck moved aside (Tablanet captures by sums from every board card).
enum class BoardLayout { Heap, Spread };

// What the room screen hands a game's scene builder once the table, its piles and its
// controller stand: the controller, and the room's canvas for dialogs over everything.
struct TableParts {
    GameBase& game;
    Platform::GameObject& canvas;
};

// How the lobby shows the game: its name over the lobby, on its tile and in the waiting room (a
// text of the translations, or a fixed text where the name is the same in every language), and
// three of its own cards fanned on the tile.
struct LobbyTile {
    struct Face {
        Cards::CardSuit suit;
        Cards::CardRank rank;
    };

    std::optional<Localization::Translate::Translation> key;
    std::string_view text;
    std::array<Face, 3> hand;

    // The name in the current language.
    std::string Text() const;
};
// What a client holds of the game besides its piles, for the simulator's checks that every
// client agrees with the room.
struct GameMirror {
    // The game keys a client mirrors besides its piles ("current", ...).
    std::vector<std::string> fieldKeys;
    // The game fields as this client holds them, under their keys.
    Net::PropertySet (*fields)(const GameBase&) = nullptr;
    // What the client remembers beyond the room (its bots' memory) as a digest; null for a
    // game whose clients decide from the room alone.
    std::size_t (*memory)(const GameBase&) = nullptr;
    // Picked by the simulator's chaos runs when they name no game.
    bool chaos = true;

    // For the fields: a seat's number (-1 for none) and a pile's card names (none for no pile).
    static int SeatOf(const Core::Player* player);
    static Net::Value::Strings NamesOf(const Cards::CardStack* pile);
};

// One game as the rest of the program meets it. The lobby, the room's tables, the app's
// options, the props registry and the simulator find the games here; a new game is its
// folders and one entry in All().
struct GameDefinition {
    Core::GameName name;
    std::string_view code;         // "cre": --scene offline:cre:4, cardroom-sim --game cre
    std::string_view displayName;  // "Crazy Eights", in messages and the log
    std::string_view tableName;    // "CreTable", the object its piles and controller sit on
    Localization::Translate::Translation helpKey;  // its rules, in the lobby's help
    LobbyTile lobby;
    // The room properties a new room of the game is created with.
    Net::PropertySet (*initialProperties)();
    // The rules core's entry for the game.
    const Rules::GameRules* rules = nullptr;
    BoardLayout board = BoardLayout::Heap;
    // Adds the game's controller to its table object.
    GameBase* (*addController)(Platform::GameObject& table) = nullptr;
    // Adds the game's own scene parts once the table stands (a suit picture and dialog).
    void (*buildTable)(const TableParts& parts) = nullptr;
    GameMirror mirror;
    // Its online rooms are run by the server (the table plays what the server sends).
    bool servedOnline = false;

    // "Sdm" for "sdm": the prefix of the lobby's objects of the game ("SdmToggle", ...).
    std::string ObjectPrefix() const;

    // The game's name in the current language, or "" for a value that is no game.
    static std::string Title(int game);

    // Every game this build carries, in the lobby's order.
    static const std::vector<GameDefinition>& All();
    static const GameDefinition* Find(Core::GameName name);
    static const GameDefinition* Find(std::string_view code);
};

// A controller factory for GameDefinition::addController.
template <class TGame>
GameBase* AddController(Platform::GameObject& table) {
    return table.AddComponent<TGame>();
}

// A scene builder for a game without parts of its own.
void NoTableParts(const TableParts& parts);

}  // namespace Games
