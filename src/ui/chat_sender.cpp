#include "ui/chat_sender.hpp"

#include "core/player.hpp"
#include "core/room_table.hpp"

namespace UI {

bool ChatSender::IsSeatedAs(const Net::Member& caller, const std::string& name) {
    for (const Core::Player* player : Core::RoomTable::Players()) {
        // A bot seat has no client, whatever nickname a member may have picked.
        if (player == nullptr || player->Bot || player->Id == Core::Player::BotId)
            continue;
        if (player->Id == caller.nickname && player->Username == name)
            return true;
    }
    return false;
}

}  // namespace UI
