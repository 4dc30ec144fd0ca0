#pragma once

#include "engine/math.hpp"

namespace Games::Tablanet::States {

// Card tints: a selected or just captured card is yellow.
inline constexpr Platform::Color kNormal{1, 1, 1, 1};
inline constexpr Platform::Color kSelected{1, 0.92156863f, 0.015686275f, 1};

}  // namespace Games::Tablanet::States
