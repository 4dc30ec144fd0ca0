/*
 * Polls the room client and the player table each frame to decide whether the waiting panel shows,
 * then rewrites its lines from what it found. Nothing is cached between frames, so a join or a
 * starting game appears at the next one.
 */
#include "ui/waiting_room.hpp"

#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"
#include "localization/translate.hpp"
#include "net/callback_component.hpp"
#include "net/room.hpp"

namespace UI {

std::string WaitingRoom::StatusText(int seated, int size) {
    using Localization::Translate;
    std::string text = Translate::Fill(Translate::Get(Translate::Translation::WaitingForPlayers),
                                       std::to_string(seated));
    // Fill receives the seated count; the room size replaces a {1} left in the text, so a
    // translation without that marker shows no size.
    if (const auto at = text.find("{1}"); at != std::string::npos)
        text.replace(at, 3, std::to_string(size));
    return text;
}

void WaitingRoom::OnFrame() {
    if (Panel == nullptr)
        return;
    const Net::RoomClient* client = Net::CallbackComponent::Client();
    const Net::Room* room = client != nullptr ? client->CurrentRoom() : nullptr;
    const int seated = static_cast<int>(Core::RoomTable::Players().size());
    // A room of 4 with 4 seated is no longer waiting, even before the game runs.
    const bool waiting =
        room != nullptr && !Core::RoomTable::Playing() && seated < room->maxPlayers;
    if (Panel->ActiveSelf() != waiting)
        Panel->SetActive(waiting);
    if (!waiting)
        return;
    if (Status != nullptr)
        Status->SetText(StatusText(seated, room->maxPlayers));
    if (RoomLine != nullptr) {
        // Stays -1 when the property is missing or not an integer, and GameTitle is still asked
        // about it.
        int game = -1;
        if (auto it = room->properties.find(Core::RoomTable::PropGame);
            it != room->properties.end() && it->second.Kind() == Net::ValueKind::Int)
            game = it->second.AsInt();
        const std::string title = GameTitle != nullptr ? GameTitle(game) : std::string();
        RoomLine->SetText(title.empty() ? room->name : room->name + "  \u00B7  " + title);
    }
    if (Names != nullptr) {
        std::string names;
        for (const Core::Player* player : Core::RoomTable::Players())
            names += (names.empty() ? "" : ",  ") + player->Username;
        Names->SetText(names);
    }
}

void WaitingRoom::OnDeactivate() {
    // OnFrame stops with the component and could not hide the panel later.
    if (Panel != nullptr)
        Panel->SetActive(false);
}

}  // namespace UI
