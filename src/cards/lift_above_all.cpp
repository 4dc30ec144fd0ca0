/*
 * Hangs an object directly under its root canvas, or under its topmost ancestor when it has no
 * canvas, and then restores its size and centre.
 */
#include "cards/lift_above_all.hpp"

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/canvas.hpp"

namespace Cards {

void LiftAboveAll(Platform::GameObject& object) {
    Platform::Canvas* canvas = Platform::Canvas::RootOf(object);
    Platform::GameObject* root = canvas ? &canvas->Owner() : object.Root();
    if (root == nullptr || root == &object || object.Parent() == root)
        return;
    Platform::RectTransform& transform = object.Transform();
    // Measured first, since the new parent, anchors and pivot would all change the result.
    const Platform::RectTransform::Rect rect = transform.LocalRect();
    const Platform::Vec3 centre =
        transform.LocalToWorld({rect.x + rect.width / 2, rect.y + rect.height / 2, 0});
    object.SetParent(root, true);
    transform.SetAnchorMin({0.5f, 0.5f});
    transform.SetAnchorMax({0.5f, 0.5f});
    transform.SetPivot({0.5f, 0.5f});
    // With both anchors at one point, the size delta is the size itself.
    transform.SetSizeDelta({rect.width, rect.height});
    transform.SetWorldPosition(centre);
}

}  // namespace Cards
