#pragma once

#include <deque>
#include <vector>

#include "cards/card_stack.hpp"
#include "engine/template.hpp"

namespace Cards {

// A pile whose cards lie scattered: each new place is a random point on the disc of radius
// Radius around the root, turned by a whole number of degrees in [-30, 29]. Places a card left
// are kept in a queue and reused oldest first, so the pile's look stays put.
class MessyStack : public CardStack {
  public:
    static constexpr float Radius = 30;
    static constexpr int MinDegrees = -30;
    static constexpr int MaxDegrees = 29;

    // Template of one scattered slot (an empty object when not set).
    Platform::Template SlotTemplate;

    Platform::GameObject* ReserveSlot() override;
    void ReleaseSlot(Platform::GameObject* slot) override;

    std::size_t PooledSlots() const { return _pool.size(); }

  protected:
    void OnCreate() override;
    // The scattered places go with the cards; the next activation scatters anew.
    void OnDeactivate() override;

  private:
    Platform::GameObject* NewSlot();

    std::deque<Platform::Ref<Platform::GameObject>> _pool;
    std::vector<Platform::Ref<Platform::GameObject>> _made;
};

}  // namespace Cards
