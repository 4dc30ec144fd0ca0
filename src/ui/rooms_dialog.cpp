/*
 * Lists the rooms of the game chosen in the lobby, optionally only those that also match the
 * chosen size and speed. Activation and the filter toggle both rebuild the whole list through
 * OnReceivedRoomListUpdate, which destroys the old entries, collects the rooms that Listed accepts
 * and copies the template for them. The filter setting is read from the preferences on creation
 * and saved when the toggle changes. A click on a join button only emits the room's name through
 * JoinRequested; joining is left to the subscribers.
 */
#include "ui/rooms_dialog.hpp"

#include <algorithm>
#include <string>

#include "core/lobby_selections.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "core/sprites.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/prefs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "net/room_client.hpp"
#include "ui/room_entry.hpp"
#include "utils/prefs_util.hpp"

namespace UI {

namespace {

// The integer under key, if the room lists one.
std::optional<int> IntOf(const Net::RoomInfo& room, const char* key) {
    auto it = room.properties.find(key);
    // A value of another kind counts as absent, so AsInt is called only on integers.
    if (it == room.properties.end() || it->second.Kind() != Net::ValueKind::Int)
        return std::nullopt;
    return it->second.AsInt();
}

// Held by the current engine and not by a dialog, so that subscribing needs no RoomsDialog to
// exist.
struct JoinRequests {
    Platform::Event<const std::string&> event;
};

}  // namespace

Platform::Event<const std::string&>& RoomsDialog::JoinRequested() {
    return Platform::Engine::Current().Statics<JoinRequests>().event;
}

void RoomsDialog::OnCreate() {
    Instance();
    if (EntryTemplate != nullptr)
        EntryTemplate->SetActive(false);
    if (FilterToggle != nullptr)
        FilterToggle->OnValueChanged().Subscribe([this](bool on) { OnFilterToggleChanged(on); });
    _filterRooms = Utils::PrefsUtil::GetBoolean(PrefsFilterRooms, false);
    // The handler is already subscribed, so the stored state is set quietly; otherwise restoring
    // it would save the preferences and rebuild the list.
    if (FilterToggle != nullptr)
        FilterToggle->SetIsOnWithoutNotify(_filterRooms);
    _entries.clear();
}

void RoomsDialog::OnActivate() {
    Net::CallbackComponent::OnActivate();
    OnReceivedRoomListUpdate();
}

void RoomsDialog::OnFilterToggleChanged(bool filterRooms) {
    _filterRooms = filterRooms;
    Utils::PrefsUtil::SetBoolean(PrefsFilterRooms, filterRooms);
    Platform::Prefs::Save();
    OnReceivedRoomListUpdate();
}

void RoomsDialog::Reset() {
    // An entry's object may already be gone, hence the check. The whole object is destroyed, not
    // just its RoomEntry component.
    for (auto& entry : _entries) {
        if (entry)
            Platform::GameObject::Destroy(&entry->Owner());
    }
    _entries.clear();
}

bool RoomsDialog::Listed(const Net::RoomInfo& room, bool filterRooms) {
    const Core::LobbySelections& selections = Core::LobbySelections::Current();
    // This applies with the filter off too. A room without the game property gives an empty
    // optional, which equals no integer, so it is left out.
    if (IntOf(room, Core::RoomTable::PropGame) != static_cast<int>(selections.Game))
        return false;
    if (!filterRooms)
        return true;
    return room.maxPlayers == selections.RoomSize &&
           IntOf(room, Core::RoomTable::PropSpeed) == selections.Speed;
}

std::vector<std::string> RoomsDialog::Countries(const Net::RoomInfo& room) {
    std::vector<std::string> countries;
    // Seats without a country string are skipped, so the result is packed in seat order: countries
    // at seats 0 and 2 become elements 0 and 1.
    for (int seat = 0; seat < room.maxPlayers; ++seat) {
        auto it = room.properties.find(Core::Player::PropCountry(seat));
        if (it != room.properties.end() && it->second.Kind() == Net::ValueKind::String)
            countries.push_back(it->second.AsString());
    }
    return countries;
}

int RoomsDialog::TakenSeats(const Net::RoomInfo& room) {
    // A seat is taken when its id property holds a value. With ids at seats 0 and 1, nothing at 2
    // and 3, and a playerCount of 1, the result is max(2, 1) = 2.
    int taken = 0;
    bool listed = false;
    for (int seat = 0; seat < room.maxPlayers; ++seat) {
        const std::string key = Core::Player::PropId(seat);
        if (auto it = room.properties.find(key); it != room.properties.end()) {
            listed = true;
            taken += it->second.IsNothing() ? 0 : 1;
        }
    }
    // A room whose seats are not listed (or all free) shows its members.
    return listed ? std::max(taken, room.playerCount) : room.playerCount;
}

void RoomsDialog::OnReceivedRoomListUpdate() {
    Reset();
    Net::RoomClient* client = Net::CallbackComponent::Client();
    // Collected before entries are made, so that the text for an empty list can be set first.
    // Without a client the list stays empty and that text shows.
    std::vector<const Net::RoomInfo*> rooms;
    if (client != nullptr) {
        for (const Net::RoomInfo& room : client->RoomList()) {
            if (Listed(room, _filterRooms))
                rooms.push_back(&room);
        }
    }
    if (NoRoomsText != nullptr)
        NoRoomsText->Owner().SetActive(rooms.empty());
    for (const Net::RoomInfo* room : rooms)
        AddEntry(*room);
}

void RoomsDialog::AddEntry(const Net::RoomInfo& room) {
    if (EntryTemplate == nullptr)
        return;
    Platform::GameObject* object = Platform::GameObject::Instantiate(*EntryTemplate, EntriesParent);
    RoomEntry* entry = object != nullptr ? object->GetComponent<RoomEntry>() : nullptr;
    // A copy without a RoomEntry is destroyed at once, because Reset finds objects only through
    // _entries and would leave it in the list.
    if (entry == nullptr) {
        if (object != nullptr)
            Platform::GameObject::Destroy(object);
        return;
    }
    if (entry->Status != nullptr)
        entry->Status->SetText("(" + std::to_string(TakenSeats(room)) + "/" +
                               std::to_string(room.maxPlayers) + ")");
    object->SetActive(true);

    Core::Sprites* sprites = Core::Sprites::Instance();
    std::size_t shown = 0;
    for (const std::string& country : Countries(room)) {
        // Countries beyond the entry's images are dropped.
        if (shown >= entry->Countries.size())
            break;
        Platform::SpriteRef flag = sprites != nullptr ? sprites->GetCountry(country) : nullptr;
        Platform::Image* image = entry->Countries[shown];
        // The i-th country goes into the i-th image, found or not.
        ++shown;
        if (!flag || image == nullptr)
            continue;
        image->SetSprite(flag);
        image->Owner().SetActive(true);
    }

    if (entry->Join != nullptr) {
        // The name is copied because the click comes later, when the room this reference points to
        // may be gone from the client's list.
        const std::string name = room.name;
        entry->Join->OnClick().Subscribe([name] { JoinRequested().Emit(name); });
    }
    _entries.emplace_back(entry);
}

}  // namespace UI
