/*
 * Computes where a rectangle lies from its anchors, pivot and offsets, and converts points between
 * local and world space. Nothing is cached: each query walks up the parent chain again, so a
 * change in an ancestor shows at once, at a cost that grows with depth. Setters for world values
 * convert into the parent's space and store only local values.
 */
#include "engine/rect_transform.hpp"

#include "engine/game_object.hpp"

namespace Platform {

namespace {

const RectTransform* ParentOf(const RectTransform& t) {
    GameObject* parent = t.Owner().Parent();
    return parent ? &parent->Transform() : nullptr;
}

// A zero scale has no inverse; returning 0 keeps infinities and NaN out of the results.
float SafeDivide(float a, float b) {
    return b == 0 ? 0 : a / b;
}

}  // namespace

// Only the direct parent's version is raised; a root has nobody to notify.
void RectTransform::NoteGeometryChange() {
    if (GameObject* parent = _owner.Parent())
        ++parent->_childrenVersion;
}

RectTransform::Rect RectTransform::LocalRect() const {
    Vec2 size = _sizeDelta;
    // A root's rectangle is its own size; a child's grows with the anchored part of its parent.
    if (const RectTransform* parent = ParentOf(*this)) {
        Rect p = parent->LocalRect();
        // With a parent 800 wide, anchors at 0.25 and 0.75 and a size offset of 20, the width is
        // 20 + 800 * 0.5 = 420. Equal anchors leave just the offset.
        size = size + Vec2{p.width, p.height} * (_anchorMax - _anchorMin);
    }
    // The pivot is the local origin, so a width of 420 with pivot 0.5 puts the left edge at -210.
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vec3 RectTransform::LocalPosition() const {
    Vec2 reference{0, 0};
    if (const RectTransform* parent = ParentOf(*this)) {
        Rect p = parent->LocalRect();
        // The reference point lies between the anchors at the pivot's fraction: anchors 0.2 and
        // 0.6 with pivot 0.5 give 0.4 of the parent's width.
        Vec2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
        reference = Vec2{p.x, p.y} + Vec2{p.width, p.height} * anchor;
    }
    Vec2 xy = reference + _anchoredPosition;
    return {xy.x, xy.y, _localZ};
}

void RectTransform::SetLocalPosition(Vec3 p) {
    Vec3 current = LocalPosition();
    // Shifts the anchored position by the distance still to go, which leaves the anchors alone.
    // Depth is stored separately and does not raise the parent's version.
    SetGeometry(_anchoredPosition, _anchoredPosition + Vec2{p.x - current.x, p.y - current.y});
    _localZ = p.z;
}

Vec3 RectTransform::LocalToWorld(Vec3 local) const {
    // Scale, then rotation, then translation; WorldToLocal undoes them in the opposite order, so
    // the two must change together.
    Vec3 inParent = LocalPosition() + _localRotation.Rotate(local * _localScale);
    const RectTransform* parent = ParentOf(*this);
    return parent ? parent->LocalToWorld(inParent) : inParent;
}

Vec3 RectTransform::WorldToLocal(Vec3 world) const {
    const RectTransform* parent = ParentOf(*this);
    Vec3 inParent = parent ? parent->WorldToLocal(world) : world;
    Vec3 v = _localRotation.Inverse().Rotate(inParent - LocalPosition());
    return {SafeDivide(v.x, _localScale.x), SafeDivide(v.y, _localScale.y),
            SafeDivide(v.z, _localScale.z)};
}

Vec3 RectTransform::WorldPosition() const {
    return LocalToWorld({0, 0, 0});
}

void RectTransform::SetWorldPosition(Vec3 p) {
    const RectTransform* parent = ParentOf(*this);
    SetLocalPosition(parent ? parent->WorldToLocal(p) : p);
}

Quat RectTransform::WorldRotation() const {
    const RectTransform* parent = ParentOf(*this);
    return parent ? parent->WorldRotation() * _localRotation : _localRotation;
}

void RectTransform::SetWorldRotation(Quat q) {
    const RectTransform* parent = ParentOf(*this);
    // Solves parent * local = q for the local rotation, hence the parent's inverse on the left.
    _localRotation = parent ? parent->WorldRotation().Inverse() * q : q;
}

Vec3 RectTransform::LossyScale() const {
    const RectTransform* parent = ParentOf(*this);
    return parent ? parent->LossyScale() * _localScale : _localScale;
}

void RectTransform::SetLossyScale(Vec3 s) {
    const RectTransform* parent = ParentOf(*this);
    if (!parent) {
        _localScale = s;
        return;
    }
    Vec3 ps = parent->LossyScale();
    // An axis on which the parent's scale is 0 gets a local scale of 0, since no value could reach
    // s.
    _localScale = {SafeDivide(s.x, ps.x), SafeDivide(s.y, ps.y), SafeDivide(s.z, ps.z)};
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    // Testing in local space lets a rotated or scaled rectangle be checked against plain bounds;
    // points on the edges count as inside.
    Vec3 local = WorldToLocal({world.x, world.y, 0});
    Rect r = LocalRect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y &&
           local.y <= r.y + r.height;
}

void RectTransform::ResetRect() {
    SetAnchorMin({0, 0});
    SetAnchorMax({1, 1});
    SetAnchoredPosition({0, 0});
    SetPivot({0.5f, 0.5f});
    SetSizeDelta({0, 0});
}

void RectTransform::ResetLocal() {
    // Position 0 means the parent's pivot, so the anchored position may end up nonzero, depending
    // on the anchors.
    SetLocalPosition({0, 0, 0});
    _localRotation = Quat::Identity();
    _localScale = {1, 1, 1};
}

}  // namespace Platform
