/*
 * Turns a state's number into its name and throws for a number outside the list.
 */
#include "games/maumau/states/state.hpp"

#include <array>
#include <stdexcept>

namespace Games::Maumau::States {

std::string ToString(State state) {
    // The order must follow the enum's values. A surplus name does not compile, but a missing one
    // would leave a null pointer at the end.
    static constexpr std::array<const char*, kStateCount> names = {
        "Start",  "Shuffle",   "Play",  "Dropped", "DroppedJack",
        "Passed", "Surrended", "Taken", "End",     "Vote"};
    const auto value = static_cast<std::int32_t>(state);
    if (value < 0 || value >= kStateCount)
        throw std::out_of_range("no Mau Mau state " + std::to_string(value));
    return names[static_cast<std::size_t>(value)];
}

}  // namespace Games::Maumau::States
