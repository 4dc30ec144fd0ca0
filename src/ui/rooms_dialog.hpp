#pragma once

#include <vector>

#include <string>

#include "engine/event.hpp"
#include "engine/object.hpp"
#include "net/room_info.hpp"
#include "utils/singleton_net_component.hpp"

namespace Platform {
class GameObject;
class Text;
class Toggle;
}  // namespace Platform

namespace UI {

class RoomEntry;

// The list of public rooms of the lobby's game, with occupancy and the players' flags; a click
// on an entry joins that room. The filter narrows the list to the lobby's room size and pace.
class RoomsDialog : public Utils::SingletonNetComponent<RoomsDialog> {
  public:
    static constexpr const char* PrefsFilterRooms = "filterRooms";

    // Raised with a room's name when its entry is clicked; the lobby joins it.
    static Platform::Event<const std::string&>& JoinRequested();

    // An entry made from a template (copied for every room); hidden on creation.
    Platform::GameObject* EntryTemplate = nullptr;
    Platform::GameObject* EntriesParent = nullptr;
    Platform::Text* NoRoomsText = nullptr;
    Platform::Toggle* FilterToggle = nullptr;

    void OnReceivedRoomListUpdate();
    void Reset();
    void OnFilterToggleChanged(bool filterRooms);

    void OnRoomListUpdated() override { OnReceivedRoomListUpdate(); }

    bool FilterRooms() const { return _filterRooms; }
    const std::vector<Platform::Ref<RoomEntry>>& Entries() const { return _entries; }

    // Whether a listed room belongs in the list for the lobby's choices.
    static bool Listed(const Net::RoomInfo& room, bool filterRooms);
    // Seats held by humans or bots (the service counts only the members), at least the members.
    static int TakenSeats(const Net::RoomInfo& room);
    // The country picture names of a room's seats, in seat order (free and bot seats have none).
    static std::vector<std::string> Countries(const Net::RoomInfo& room);

  protected:
    void OnCreate() override;
    void OnActivate() override;

  private:
    void AddEntry(const Net::RoomInfo& room);

    bool _filterRooms = false;
    std::vector<Platform::Ref<RoomEntry>> _entries;
};

}  // namespace UI
