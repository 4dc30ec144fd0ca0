#pragma once

#include <string>

#include "engine/component.hpp"

namespace Platform {
class GameObject;
class Text;
}  // namespace Platform

namespace UI {

// While the room fills up: what the room waits for ("Waiting for players: 1 of 4"), its name and
// game, and who is already there. Hidden once the game runs.
class WaitingRoom : public Platform::Component, public Platform::FrameHandler {
  public:
    Platform::GameObject* Panel = nullptr;
    Platform::Text* Status = nullptr;
    Platform::Text* RoomLine = nullptr;
    Platform::Text* Names = nullptr;
    // The name of the room's "game" value in the current language.
    std::string (*GameTitle)(int game) = nullptr;

    // "Waiting for players: 1 of 4" in the current language.
    static std::string StatusText(int seated, int size);

  protected:
    void OnFrame() override;
    void OnDeactivate() override;
};

}  // namespace UI
