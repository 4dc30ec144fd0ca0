#pragma once

#include <vector>

#include "engine/component.hpp"

namespace Platform {
class Button;
class Image;
class Text;
}  // namespace Platform

namespace UI {

// One line of the room list: the flags of the room's human players (packed from the first
// image, hidden when unused), its occupancy and a join button.
class RoomEntry : public Platform::Component {
  public:
    std::vector<Platform::Image*> Countries;  // one per possible seat
    Platform::Text* Status = nullptr;
    Platform::Button* Join = nullptr;
};

}  // namespace UI
