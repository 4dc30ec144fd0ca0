#pragma once

#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/ui/alignment.hpp"

namespace Platform {

class GameObject;

// Base of the layout containers: they place their active children inside their own rectangle
// (minus the padding) after every frame's updates, and at once when marked dirty. A placed child
// gets anchors and pivot at its upper-left corner measured from the parent's upper-left corner.
class LayoutGroup : public Component {
  public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Padding GetPadding() const { return _padding; }
    void SetPadding(Padding padding) { _padding = padding; }
    Alignment ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(Alignment alignment) { _childAlignment = alignment; }

    // Lays the children out now.
    void SetDirty() { Rebuild(); }

  protected:
    void OnAfterFrame() override { Rebuild(); }
    virtual void Rebuild() = 0;

    std::vector<GameObject*> LaidOutChildren() const;
    // Inner size: the rectangle minus the padding.
    Vec2 InnerSize() const;
    // Places a child with its upper-left corner `offset` right of and below the inner area's
    // upper-left corner.
    void Place(GameObject& child, Vec2 offset, Vec2 size) const;
    // Lays the children in one row (horizontal) or column.
    void ArrangeLine(bool horizontal, float spacing, bool controlWidth, bool controlHeight);

  private:
    Padding _padding;
    Alignment _childAlignment = Alignment::UpperLeft;
};

}  // namespace Platform
