#pragma once

#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"

namespace Cards {
class Card;
}
namespace Platform {
class GameObject;
class Text;
}  // namespace Platform

namespace UI {

// Who played what, for a moment: when one card leaves one player's hand (a play, a discard, a
// capture) the notice names the player and the card, then goes after ShowSeconds.
class LastPlayNotice : public Platform::Component, public Platform::FrameHandler {
  public:
    Platform::GameObject* Panel = nullptr;
    Platform::Text* Who = nullptr;
    Platform::Text* What = nullptr;
    double ShowSeconds = 2.5;

    // "Q♠", "10♥".
    static std::string CardLabel(const Cards::Card& card);

  protected:
    void OnFrame() override;
    void OnDeactivate() override;

  private:
    struct Hand {
        int seat = -1;
        std::vector<Platform::Ref<Cards::Card>> cards;
    };
    std::vector<Hand> _hands;
    double _hideAt = 0;
};

}  // namespace UI
