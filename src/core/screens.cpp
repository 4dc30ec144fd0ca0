/*
 * Swaps the active screen object for another, starting on the lobby and returning to it when Rum
 * raises its event. Both public switches look up their target and pass it to ChangeScreen, which
 * parks open panels under this object, closes the tagged ones, swaps the screens and then hangs
 * the panels under the new one.
 */
#include "core/screens.hpp"

#include <vector>

#include "core/lobby.hpp"
#include "core/rum.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "ui/dialogs/modal.hpp"

namespace Core {

namespace {

void CollectTagged(Platform::GameObject& object, std::vector<Platform::GameObject*>& found) {
    // Inactive branches are skipped whole, so what is already hidden is not collected.
    if (!object.IsAlive() || !object.ActiveInHierarchy())
        return;
    if (object.CompareTag(Screens::CustomModalTag)) {
        found.push_back(&object);
        // A match ends the descent, since hiding it hides its children too.
        return;
    }
    for (Platform::GameObject* child : object.Children())
        CollectTagged(*child, found);
}

}  // namespace

void Screens::OnCreate() {
    Instance();  // this object is the one instance, even while the screens are inactive
    _roomLeft = Rum::SwitchToLobby().Subscribe([this] { SwitchToLobby(); });
    SwitchToLobby();
}

void Screens::OnDestroyed() {
    // The handler captures this object, so it must be removed before the object goes.
    Rum::SwitchToLobby().Unsubscribe(_roomLeft);
    Utils::SingletonComponent<Screens>::OnDestroyed();
}

Platform::GameObject* Screens::Lobby() const {
    if (LobbyScreen != nullptr)
        return LobbyScreen;
    Core::Lobby* lobby = Platform::GameObject::FindObjectOfType<Core::Lobby>(true);
    return lobby ? &lobby->Owner() : nullptr;
}

Platform::GameObject* Screens::Room() const {
    if (RoomScreen != nullptr)
        return RoomScreen;
    Rum* rum = Platform::GameObject::FindObjectOfType<Rum>(true);
    return rum ? &rum->Owner() : nullptr;
}

void Screens::SwitchToLobby() {
    ChangeScreen(Lobby());
}

void Screens::SwitchToRoom() {
    ChangeScreen(Room());
}

void Screens::ChangeScreen(Platform::GameObject* screen) {
    if (screen == nullptr) {
        Platform::Log::Error("Screens: no screen to switch to");
        return;
    }
    // A current screen that has been hidden falls through and is shown again.
    if (screen == _currentScreen.Get() && screen->ActiveSelf())
        return;

    // Open panels are kept out of the old screen while it goes down.
    std::vector<Platform::Ref<UI::Modal>> panels;
    for (UI::Modal* modal : Platform::GameObject::FindObjectsOfType<UI::Modal>()) {
        // Held as a Ref because a panel may be destroyed while the screens change; it is tested
        // again before use.
        panels.emplace_back(modal);
        modal->Owner().SetParent(&Owner(), false);
    }

    std::vector<Platform::GameObject*> tagged;
    for (Platform::GameObject* root : GetEngine().GetScene().Roots())
        CollectTagged(*root, tagged);
    // Hiding starts after the walk has ended, so nothing it triggers can alter a child list being
    // walked.
    for (Platform::GameObject* object : tagged)
        object->SetActive(false);

    if (Platform::GameObject* old = _currentScreen.Get())
        old->SetActive(false);
    _currentScreen = screen;
    screen->SetActive(true);

    for (auto& panel : panels) {
        if (panel && _currentScreen)
            panel->Owner().SetParent(_currentScreen.Get(), false);
    }
}

}  // namespace Core
