#pragma once

#include <functional>

#include "engine/component.hpp"
#include "engine/input/event_handlers.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace Platform {
class GameObject;
}

namespace Cards {

class Card;

// A pile that accepts dropped cards. It only hands the decision to the dragged card's end of
// drag; OnDropCb returns whether the card was played.
class Droppable : public Platform::Component, public Platform::DropHandler {
  public:
    std::function<bool(Card&)> OnDropCb;
    // The glow under the pile's cards while a card is dragged; brighter with the card over it.
    static constexpr Platform::Color GlowColor{1, 0.86f, 0.3f, 0.28f};
    static constexpr Platform::Color GlowOverColor{1, 0.86f, 0.3f, 0.7f};
    static constexpr float GlowMargin = 14;

    void OnDrop(Platform::PointerEventData& data) override;

    // Every drop target of the scene shows where a dragged card may go (`world`: the pointer).
    static void LightAll(Platform::Vec2 world);
    static void DarkenAll();

  protected:
    void OnDeactivate() override;
    void OnDestroyed() override;

  private:
    void Light(bool over);
    void Darken();

    Platform::Ref<Platform::GameObject> _glow;
};

}  // namespace Cards
