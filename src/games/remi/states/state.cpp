/*
 * Names a state for messages through a table in the order of the enum's values; a number outside 0
 * to 7 throws instead of reading past it.
 */
#include "games/remi/states/state.hpp"

#include <array>
#include <stdexcept>

namespace Games::Remi::States {

std::string ToString(State state) {
    static constexpr std::array<const char*, kStateCount> names = {
        "Start", "Shuffle", "Take", "Took", "Play", "Played", "End", "Vote"};
    const auto value = static_cast<std::int32_t>(state);
    if (value < 0 || value >= kStateCount)
        throw std::out_of_range("no Remi state " + std::to_string(value));
    return names[static_cast<std::size_t>(value)];
}

}  // namespace Games::Remi::States
