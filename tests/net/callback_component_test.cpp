/*
 * Checks which room events reach a component: those of the client installed in its engine, and
 * only while its object is active. Offline mode lets CreateRoom and LeaveRoom run without a
 * server.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "net/callback_component.hpp"

namespace {

struct Counting : Net::CallbackComponent {
    int joined = 0;
    void OnRoomJoined() override { ++joined; }
};

TEST(CallbackComponentTest, HearsTheEnginesClientOnlyWhileActive) {
    // The client outlives the engine, whose shutdown deactivates the components.
    Net::RoomClient client(
        [](std::function<void()> task) { Platform::Engine::Current().Post(std::move(task)); },
        [](const Net::Dispatcher&) { return nullptr; });
    Platform::Engine engine;
    Platform::EngineScope scope(engine);
    client.SetOfflineMode(true);
    Net::CallbackComponent::InstallClient(&client);
    auto* object = Platform::GameObject::Create("lobby");
    auto* listener = object->AddComponent<Counting>();

    client.CreateRoom(std::nullopt, {});
    // Read straight after the call, so the callback must have run inside CreateRoom.
    EXPECT_EQ(listener->joined, 1);
    client.LeaveRoom();
    object->SetActive(false);
    client.CreateRoom(std::nullopt, {});
    EXPECT_EQ(listener->joined, 1);
    client.LeaveRoom();
    object->SetActive(true);
    client.CreateRoom(std::nullopt, {});
    EXPECT_EQ(listener->joined, 2);

    Platform::Engine other;
    Platform::EngineScope otherScope(other);
    EXPECT_EQ(Net::CallbackComponent::Client(), nullptr) << "per engine";
}

}  // namespace
