#include "games/maumau/props.hpp"

#include "games/crazyeights/props.hpp"
#include "games/room_bridge.hpp"
#include "rules/maumau/position.hpp"

namespace Games::Maumau {

Net::PropertySet Props::Get() {
    return ToNet(::Rules::Maumau::InitialRoom());
}

std::vector<std::string> Props::GetSerializedDeck() {
    // The same deck in the same order as Crazy Eights.
    return CrazyEights::Props::GetSerializedDeck();
}

}  // namespace Games::Maumau
