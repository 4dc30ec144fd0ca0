/*
 * Gives the name of a Sevens state, and throws for a value without one.
 */
#include "games/sevens/states/state.hpp"

#include <array>
#include <stdexcept>

namespace Games::Sevens::States {

std::string ToString(State state) {
    // The value is the index, so the order is fixed: 0 gives GameStart, 9 gives Vote, 10 throws.
    static constexpr std::array<const char*, kStateCount> names = {
        "GameStart",     "Shuffle",   "RoundStart", "Play",    "Played",
        "PlayOrSurrend", "Surrended", "RoundEnd",   "GameEnd", "Vote"};
    const auto value = static_cast<std::int32_t>(state);
    if (value < 0 || value >= kStateCount)
        throw std::out_of_range("no Sevens state " + std::to_string(value));
    return names[static_cast<std::size_t>(value)];
}

}  // namespace Games::Sevens::States
