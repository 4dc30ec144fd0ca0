#pragma once

#include "engine/math.hpp"

namespace Platform {

class GameObject;

// The placement of a scene object inside its parent's rectangle, as a 2D UI toolkit does it:
// anchors (fractions of the parent's rectangle), an anchored position, a size offset and a
// pivot, plus a local position/rotation/scale. World values combine the whole parent chain.
// Rectangles are in local units with y pointing up; the root canvas defines the reference size.
class RectTransform {
  public:
    explicit RectTransform(GameObject& owner) : _owner(owner) {}
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    GameObject& Owner() const { return _owner; }

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    Vec2 Pivot() const { return _pivot; }
    // Anchors, anchored position, size offset and pivot place the rectangle in its parent: a
    // change is noted in the parent's children version (a layout container looks at it).
    void SetAnchorMin(Vec2 v) { SetGeometry(_anchorMin, v); }
    void SetAnchorMax(Vec2 v) { SetGeometry(_anchorMax, v); }
    void SetAnchoredPosition(Vec2 v) { SetGeometry(_anchoredPosition, v); }
    void SetSizeDelta(Vec2 v) { SetGeometry(_sizeDelta, v); }
    void SetPivot(Vec2 v) { SetGeometry(_pivot, v); }

    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;  // lower-left corner and size, local units
    };
    // The object's rectangle in its own local space (pivot at the origin).
    Rect LocalRect() const;
    Vec2 Size() const { return {LocalRect().width, LocalRect().height}; }

    // Local position is the anchored position moved by the anchor reference point, with z.
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat q) { _localRotation = q; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) { _localScale = s; }

    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);
    Quat WorldRotation() const;
    void SetWorldRotation(Quat q);
    Vec3 LossyScale() const;
    // Sets the local scale so that the combined scale becomes s (ignores skew from rotation).
    void SetLossyScale(Vec3 s);

    // Points between this object's local space and world space.
    Vec3 LocalToWorld(Vec3 local) const;
    Vec3 WorldToLocal(Vec3 world) const;
    // Whether a world point lies inside this object's rectangle.
    bool ContainsWorldPoint(Vec2 world) const;

    // Fill the parent: anchors (0,0)-(1,1), anchored position 0, pivot centre, size offset 0.
    void ResetRect();
    // Local position 0, rotation identity, scale 1.
    void ResetLocal();

  private:
    void SetGeometry(Vec2& field, Vec2 v) {
        if (field.x == v.x && field.y == v.y)
            return;
        field = v;
        NoteGeometryChange();
    }
    void NoteGeometryChange();

    GameObject& _owner;
    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _anchoredPosition{0, 0};
    Vec2 _sizeDelta{100, 100};
    Vec2 _pivot{0.5f, 0.5f};
    float _localZ = 0;
    Quat _localRotation{};
    Vec3 _localScale{1, 1, 1};
};

}  // namespace Platform
