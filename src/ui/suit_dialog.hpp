#pragma once

#include "cards/card_suit.hpp"
#include "utils/singleton_component.hpp"

namespace Platform {
class Button;
class GameObject;
class Image;
}  // namespace Platform

namespace UI {

// The panel in which a human names the suit that must follow an eight (or a jack). It has no
// behaviour of its own: the state that opens it sets the buttons' click handlers each time, and
// the games take the named suit's picture from it. The component stays on an active object so
// that it can always be found; Show and Hide switch its Panel.
class SuitDialog : public Utils::SingletonComponent<SuitDialog> {
  public:
    // Scene references. Left empty, a plain panel with four buttons is made on creation.
    Platform::GameObject* Panel = nullptr;
    Platform::Button* SpadeButton = nullptr;
    Platform::Button* HeartButton = nullptr;
    Platform::Button* ClubButton = nullptr;
    Platform::Button* DiamondButton = nullptr;
    Platform::Image* SpadeImage = nullptr;
    Platform::Image* HeartImage = nullptr;
    Platform::Image* ClubImage = nullptr;
    Platform::Image* DiamondImage = nullptr;

    // The dialog if this client has one, without making it.
    static SuitDialog* Existing();

    Platform::Button* ButtonOf(Cards::CardSuit suit) const;
    Platform::Image* ImageOf(Cards::CardSuit suit) const;

    // Drawn in front of its siblings and shown.
    void Show();
    void Hide();
    bool IsShown() const;

  protected:
    void OnCreate() override;

  private:
    void BuildDefaultPanel();
};

}  // namespace UI
