/*
 * Keeps a component registered with its engine's room client exactly while it is active, using a
 * client slot stored per engine.
 */
#include "net/callback_component.hpp"

#include "engine/engine.hpp"

namespace Net {

namespace {

struct ClientSlot {
    RoomClient* client = nullptr;
};

}  // namespace

CallbackComponent::~CallbackComponent() {
    Unregister();
}

RoomClient* CallbackComponent::Client() {
    Platform::Engine* engine = Platform::Engine::CurrentOrNull();
    return engine == nullptr ? nullptr : engine->Statics<ClientSlot>().client;
}

void CallbackComponent::InstallClient(RoomClient* client) {
    Platform::Engine::Current().Statics<ClientSlot>().client = client;
}

void CallbackComponent::OnActivate() {
    // Activating twice must not register twice, and the slot may hold another client by now.
    Unregister();
    _registeredWith = GetEngine().Statics<ClientSlot>().client;
    if (_registeredWith != nullptr) {
        _registeredWith->AddListener(*this);
    }
}

void CallbackComponent::OnDeactivate() {
    Unregister();
}
void CallbackComponent::OnDestroyed() {
    Unregister();
}

void CallbackComponent::Unregister() {
    // Leaves the client it registered with, not the one installed now; that client must still
    // exist. Clearing the pointer makes repeated calls harmless.
    if (_registeredWith != nullptr) {
        _registeredWith->RemoveListener(*this);
        _registeredWith = nullptr;
    }
}

}  // namespace Net
