#pragma once

#include <string>

#include "core/game_name.hpp"

namespace Core {

// What the lobby has selected for this client: the profile the local user sits down with and
// the room it creates. The lobby fills it; the room reads it.
struct LobbySelections {
    std::string UserName;
    std::string AvatarName;   // name of the avatar picture
    std::string CountryName;  // name of the country picture; empty for none
    GameName Game = GameName::Cre;
    int RoomSize = 4;
    int Speed = 0;
    // The room being entered is one whose running game this user held a seat in (it comes back
    // after a crash or a lost connection); read once by the game as it resumes.
    bool Returning = false;

    // This client's selections (per engine).
    static LobbySelections& Current();
};

}  // namespace Core
