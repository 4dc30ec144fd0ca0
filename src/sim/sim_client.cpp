/*
 * Turns the room client's refusals and disconnections into the Failed flag and a readable Failure
 * text, where a later report replaces the earlier text.
 */
#include "sim/sim_client.hpp"

namespace Sim {

SimClient::~SimClient() {
    // Reset by hand inside a scope, because the engine's objects need their engine current while
    // they are destroyed.
    if (Engine) {
        Platform::EngineScope scope(*Engine);
        Engine.reset();
    }
}

void SimClient::OnJoinRoomFailed(Net::ErrorCode code, const std::string& message) {
    Failed = true;
    Failure = "join failed (" + std::to_string(static_cast<int>(code)) + "): " + message;
}

void SimClient::OnCreateRoomFailed(Net::ErrorCode code, const std::string& message) {
    Failed = true;
    Failure = "create failed (" + std::to_string(static_cast<int>(code)) + "): " + message;
}

void SimClient::OnError(Net::ErrorCode code, const std::string& message) {
    Failed = true;
    Failure = "refused (" + std::to_string(static_cast<int>(code)) + "): " + message;
}

void SimClient::OnDisconnected(const std::string& reason) {
    Failed = true;
    Failure = "disconnected: " + reason;
}

}  // namespace Sim
