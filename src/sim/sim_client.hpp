#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/room_scene.hpp"
#include "engine/engine.hpp"
#include "net/room_client.hpp"
#include "net/room_listener.hpp"
#include "sim/remi_scripted_user.hpp"

namespace Games {
class GameBase;
}

namespace Sim {

// One engine taking part in a run: its room client, its room screen and its game.
class SimClient : public Net::RoomListener {
  public:
    int Index = 0;
    std::string Nickname;
    // Declared before the engine: the engine's components unregister from it when destroyed.
    std::unique_ptr<Net::RoomClient> Room;
    std::unique_ptr<Platform::Engine> Engine;
    App::RoomScene Scene;
    Games::GameBase* Game = nullptr;
    bool InLobby = false;
    // The connection of the latest transport (online).
    std::uint64_t Connection = 0;
    bool Failed = false;
    std::string Failure;
    // The last room "step" at which this client was compared with the room.
    int CheckedStep = -1;
    // Frames to wait before the scripted user acts again (its last click is on its way).
    int Cooldown = 0;
    // The objects the scripted user clicks next (the rest of a Tablanet capture).
    std::vector<std::string> PlannedClicks;
    // The last guarded write of this client the server applied, and a way to send text on
    // its connection while it has one (ResendTap).
    std::string LastGuardedWrite;
    std::function<void(std::string)> SendRaw;
    // The scripted user's plays at Remi's table.
    RemiScriptedUser Remi;

    ~SimClient() override;

    // Runs f with this client's engine current.
    template <class F>
    auto In(F&& f) {
        Platform::EngineScope scope(*Engine);
        return f();
    }

    const Net::Room* CurrentRoom() const { return Room->CurrentRoom(); }

    void OnLobbyJoined() override { InLobby = true; }
    void OnJoinRoomFailed(Net::ErrorCode code, const std::string& message) override;
    void OnCreateRoomFailed(Net::ErrorCode code, const std::string& message) override;
    void OnError(Net::ErrorCode code, const std::string& message) override;
    void OnDisconnected(const std::string& reason) override;
};

}  // namespace Sim
