#pragma once

#include <cstdint>

namespace Core {

// The room property "game" holds these values.
enum class GameName : int32_t {
    All = -1,  // a filter value, never a room's game
    Sdm = 0,   // Sevens
    Tbl = 1,   // Tablanet
    Mau = 2,   // Mau Mau
    Cre = 3,   // Crazy Eights
    Rem = 4,   // Remi
};

}  // namespace Core
