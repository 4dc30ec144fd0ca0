#pragma once

#include "engine/event.hpp"
#include "engine/object.hpp"
#include "utils/singleton_component.hpp"

namespace Platform {
class GameObject;
}

namespace Core {

// Switches between the lobby screen and the room screen. Open panels (Modal) travel with the
// switch, so a popup on the old screen stays up on the new one; panels tagged "CustomModal"
// belong to their screen and are closed.
class Screens : public Utils::SingletonComponent<Screens> {
  public:
    static constexpr const char* CustomModalTag = "CustomModal";

    // Set by the scene before the object is activated. When left empty, the objects of the
    // Lobby and Rum components are used.
    Platform::GameObject* LobbyScreen = nullptr;
    Platform::GameObject* RoomScreen = nullptr;

    void SwitchToLobby();
    void SwitchToRoom();
    void ChangeScreen(Platform::GameObject* screen);

    Platform::GameObject* CurrentScreen() const { return _currentScreen.Get(); }

  protected:
    void OnCreate() override;
    void OnDestroyed() override;

  private:
    Platform::GameObject* Lobby() const;
    Platform::GameObject* Room() const;

    Platform::Ref<Platform::GameObject> _currentScreen;
    Platform::Event<>::Token _roomLeft = 0;
};

}  // namespace Core
