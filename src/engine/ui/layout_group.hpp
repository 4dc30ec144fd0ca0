#pragma once

#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/alignment.hpp"

namespace Platform {

class GameObject;

// Base of the layout containers: they place their active children inside their own rectangle
// (minus the padding) after a frame's updates that changed their children (which, their order,
// their placement), their own rectangle or their own settings, and at once when marked dirty. A
// placed child gets anchors and pivot at its upper-left corner measured from the parent's
// upper-left corner.
class LayoutGroup : public Component, public AfterFrameHandler {
  public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Padding GetPadding() const { return _padding; }
    void SetPadding(Padding padding) {
        _padding = padding;
        Invalidate();
    }
    Alignment ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(Alignment alignment) {
        _childAlignment = alignment;
        Invalidate();
    }

    // Lays the children out now.
    void SetDirty();

  protected:
    void OnActivate() override { Invalidate(); }
    void OnAfterFrame() override;
    virtual void Rebuild() = 0;
    // A setting changed: lay out again after this frame.
    void Invalidate() { _laidOut = false; }

    std::vector<GameObject*> LaidOutChildren() const;
    // Inner size: the rectangle minus the padding.
    Vec2 InnerSize() const;
    // Places a child with its upper-left corner `offset` right of and below the inner area's
    // upper-left corner.
    void Place(GameObject& child, Vec2 offset, Vec2 size) const;
    // Lays the children in one row (horizontal) or column.
    void ArrangeLine(bool horizontal, float spacing, bool controlWidth, bool controlHeight);

  private:
    // Lays out and notes the versions of the tree and the rectangles it was done for.
    void Arrange();

    Padding _padding;
    Alignment _childAlignment = Alignment::UpperLeft;
    bool _laidOut = false;
    unsigned long long _childrenVersion = 0;
    RectTransform::Rect _rect;
};

}  // namespace Platform
