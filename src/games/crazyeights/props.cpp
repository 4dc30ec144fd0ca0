/*
 * Turns the rules' initial Crazy Eights room into network properties; the serialized deck is taken
 * from a newly built set.
 */
#include "games/crazyeights/props.hpp"

#include "games/room_bridge.hpp"
#include "rules/crazyeights/position.hpp"

namespace Games::CrazyEights {

Net::PropertySet Props::Get() {
    return ToNet(::Rules::CrazyEights::InitialRoom());
}

std::vector<std::string> Props::GetSerializedDeck() {
    return Get().at("Deck").AsStrings();
}

}  // namespace Games::CrazyEights
