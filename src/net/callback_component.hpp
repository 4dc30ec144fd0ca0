#pragma once

#include "engine/component.hpp"
#include "net/room_client.hpp"
#include "net/room_listener.hpp"

namespace Net {

// A component that hears the room service notifications of its engine's client while it is
// active: it registers on activation and unregisters on deactivation and destruction.
class CallbackComponent : public Platform::Component, public RoomListener {
  public:
    ~CallbackComponent() override;

    // The room client of the current engine (nothing until one is installed).
    static RoomClient* Client();
    // Makes the client the current engine's; components activated later register with it.
    static void InstallClient(RoomClient* client);

  protected:
    // Overriding classes call these first.
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

  private:
    void Unregister();
    RoomClient* _registeredWith = nullptr;
};

}  // namespace Net
