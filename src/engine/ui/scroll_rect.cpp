#include "engine/ui/scroll_rect.hpp"

#include <algorithm>

#include "engine/game_object.hpp"

namespace Platform {

namespace {

// 0..1 position of `inner` sliding inside `outer` along one axis; 0 when it cannot move.
float Fraction(float contentMin, float contentMax, float viewMin, float viewMax) {
    float hidden = (contentMax - contentMin) - (viewMax - viewMin);
    if (hidden <= 0)
        return 0;
    return Clamp01((viewMin - contentMin) / hidden);
}

}  // namespace

GameObject* ScrollRect::Viewport() const {
    GameObject* v = _viewport.Get();
    return v ? v : &Owner();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform::Rect r = Viewport()->Transform().LocalRect();
    return {r.x, r.x + r.width, r.y, r.y + r.height};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform& c = _content->Transform();
    RectTransform::Rect r = c.LocalRect();
    Vec3 p = c.LocalPosition();
    Vec3 s = c.LocalScale();
    return {p.x + r.x * s.x, p.x + (r.x + r.width) * s.x, p.y + r.y * s.y,
            p.y + (r.y + r.height) * s.y};
}

Vec2 ScrollRect::NormalizedPosition() const {
    if (!_content)
        return {0, 0};
    Bounds c = ContentBounds(), v = ViewBounds();
    return {Fraction(c.left, c.right, v.left, v.right), Fraction(c.bottom, c.top, v.bottom, v.top)};
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    if (!_content)
        return;
    Bounds c = ContentBounds(), v = ViewBounds();
    auto target = [](float n, float cMin, float cMax, float vMin, float vMax) {
        float hidden = std::max(0.0f, (cMax - cMin) - (vMax - vMin));
        return vMin - Clamp01(n) * hidden;  // where the content's low edge must be
    };
    Vec2 delta{target(n.x, c.left, c.right, v.left, v.right) - c.left,
               target(n.y, c.bottom, c.top, v.bottom, v.top) - c.bottom};
    RectTransform& t = _content->Transform();
    Vec2 before = NormalizedPosition();
    t.SetAnchoredPosition(t.AnchoredPosition() + delta);
    if (NormalizedPosition() != before)
        _onValueChanged.Emit(NormalizedPosition());
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({NormalizedPosition().x, y});
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, NormalizedPosition().y});
}

void ScrollRect::MoveContent(Vec2 delta) {
    if (!_content)
        return;
    if (!_horizontal)
        delta.x = 0;
    if (!_vertical)
        delta.y = 0;
    Bounds c = ContentBounds(), v = ViewBounds();
    // Keep the view inside the content: the low edge between (view high - content size) and
    // view low, on each axis that can move.
    auto clamp = [](float d, float cMin, float cMax, float vMin, float vMax) {
        float size = cMax - cMin;
        float lo = std::min(vMin, vMax - size), hi = vMin;
        if (size <= vMax - vMin)
            lo = hi = cMin;  // fits: stays where it is
        return std::clamp(cMin + d, lo, hi) - cMin;
    };
    delta = {clamp(delta.x, c.left, c.right, v.left, v.right),
             clamp(delta.y, c.bottom, c.top, v.bottom, v.top)};
    if (delta == Vec2{0, 0})
        return;
    RectTransform& t = _content->Transform();
    t.SetAnchoredPosition(t.AnchoredPosition() + delta);
    _onValueChanged.Emit(NormalizedPosition());
}

Vec2 ScrollRect::PointerInViewport(const PointerEventData& data) const {
    Vec3 local = Viewport()->Transform().WorldToLocal(data.World());
    return {local.x, local.y};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    _dragging = true;
    // From the press, so that the content follows the pointer exactly despite the threshold.
    PointerEventData atPress = data;
    atPress.position = data.pressPosition;
    _lastPointer = PointerInViewport(atPress);
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!_dragging)
        return;
    Vec2 now = PointerInViewport(data);
    MoveContent(now - _lastPointer);
    _lastPointer = now;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    // Wheel away from the user shows what lies above: the content moves down.
    MoveContent({data.scrollDelta.x * _sensitivity, -data.scrollDelta.y * _sensitivity});
}

}  // namespace Platform
