#include "cards/messy_stack.hpp"

#include <cmath>
#include <numbers>

#include "engine/game_object.hpp"
#include "utils/g_random.hpp"

namespace Cards {

void MessyStack::OnCreate() {
    CardStack::OnCreate();
    _pool.clear();
}

void MessyStack::OnDeactivate() {
    CardStack::OnDeactivate();
    for (auto& slot : _made)
        Platform::GameObject::Destroy(slot.Get());
    _made.clear();
    _pool.clear();
}

Platform::GameObject* MessyStack::ReserveSlot() {
    while (!_pool.empty()) {
        Platform::Ref<Platform::GameObject> slot = _pool.front();
        _pool.pop_front();
        if (!slot)
            continue;
        // Drawn above the cards already there.
        slot->SetAsLastSibling();
        return slot.Get();
    }
    return NewSlot();
}

Platform::GameObject* MessyStack::NewSlot() {
    Platform::GameObject* root = Root ? Root : &Owner();
    Platform::GameObject* slot = SlotTemplate ? SlotTemplate.Instantiate(root) : nullptr;
    if (slot == nullptr) {
        // A place as large as the pile, so that its card is the size of the pile's cards.
        slot = Platform::GameObject::Create("Slot", root);
        slot->Transform().ResetRect();
    }
    slot->SetParent(root, false);
    _made.emplace_back(slot);
    // Positions need not agree between clients: the client's own generator.
    auto& random = Utils::GRandom::Instance();
    const double r = Radius * std::sqrt(random.NextDouble());
    const double angle = 2 * std::numbers::pi * random.NextDouble();
    slot->Transform().SetLocalPosition(
        {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle)), 0});
    const int degrees = random.Next(MinDegrees, MaxDegrees + 1);
    slot->Transform().SetLocalRotation(Platform::Quat::FromEulerZ(static_cast<float>(degrees)));
    return slot;
}

void MessyStack::ReleaseSlot(Platform::GameObject* slot) {
    if (slot != nullptr && slot != Root && slot != &Owner())
        _pool.emplace_back(slot);
}

}  // namespace Cards
