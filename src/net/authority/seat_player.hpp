#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "net/messages/move_message.hpp"
#include "rules/room_value.hpp"

namespace Net::Authority {

// A player of a server-run room that knows only what its seat is shown. The cards it cannot
// see are dealt anyhow into the hidden piles to make a whole position: the seat's legal moves
// depend on its own hand and the open table only, so the rules core's bot chooses a move the
// server takes. Nothing when the seat is not on turn or the view makes no position.
std::optional<Messages::MoveMessage> SeatMove(std::string_view game, int players, int seat,
                                              const Rules::RoomProperties& view,
                                              std::int32_t seed = 1);

// A room value from a message's JSON (what a client reads from `props`).
Rules::RoomValue RoomValueOf(const nlohmann::json& value);
// Applies a `props` object (null removes) to a view.
void ApplyProps(Rules::RoomProperties& view, const nlohmann::json& props);

}  // namespace Net::Authority
