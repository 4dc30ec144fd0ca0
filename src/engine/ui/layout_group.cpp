/*
 * Positions a container's active children inside its padded rectangle. OnAfterFrame compares the
 * remembered children version and rectangle with the current ones and calls Arrange when something
 * differs or the layout was invalidated. Arrange runs the derived class's Rebuild and then records
 * what it was done for. ArrangeLine is the shared row and column algorithm a Rebuild can use; it
 * works out sizes and offsets and leaves the anchoring to Place.
 */
#include "engine/ui/layout_group.hpp"

#include "engine/ui/tree_access.hpp"

namespace Platform {

void LayoutGroup::SetDirty() {
    Arrange();
}

namespace {

bool SameRect(const RectTransform::Rect& a, const RectTransform::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

void LayoutGroup::OnAfterFrame() {
    // Placing follows from the active children in order, their rectangles and this one: while
    // none of them changed, the children already stand where they belong. This rectangle also
    // changes with an ancestor's, or when this object moves, which the rectangle itself shows.
    if (_laidOut && Owner().ChildrenVersion() == _childrenVersion &&
        SameRect(Transform().LocalRect(), _rect))
        return;
    Arrange();
}

void LayoutGroup::Arrange() {
    Rebuild();
    // Read after placing: what the placing itself changed is this layout's own doing.
    _childrenVersion = Owner().ChildrenVersion();
    _rect = Transform().LocalRect();
    _laidOut = true;
}

std::vector<GameObject*> LayoutGroup::LaidOutChildren() const {
    std::vector<GameObject*> out;
    for (GameObject* child : Owner().Children()) {
        // Tests the child's own active flag, so inactive children take neither space nor a gap.
        if (child->ActiveSelf())
            out.push_back(child);
    }
    return out;
}

Vec2 LayoutGroup::InnerSize() const {
    RectTransform::Rect r = Transform().LocalRect();
    return {r.width - _padding.left - _padding.right, r.height - _padding.top - _padding.bottom};
}

void LayoutGroup::Place(GameObject& child, Vec2 offset, Vec2 size) const {
    RectTransform& t = child.Transform();
    t.SetAnchorMin({0, 1});
    t.SetAnchorMax({0, 1});
    t.SetSizeDelta(size);
    Vec2 pivot = t.Pivot();
    float left = _padding.left + offset.x;
    float top = _padding.top + offset.y;
    // Offsets grow downwards but positions grow upwards, hence the minus signs. The pivot terms
    // step from the corner to the pivot: left 10, top 5, size 100 x 40 and pivot (0.5, 0.5) give
    // (60, -25).
    t.SetAnchoredPosition({left + pivot.x * size.x, -top - (1 - pivot.y) * size.y});
}

void LayoutGroup::ArrangeLine(bool horizontal, float spacing, bool controlWidth,
                              bool controlHeight) {
    auto children = LaidOutChildren();
    if (children.empty())
        return;
    Vec2 inner = InnerSize();
    Vec2 align = AlignmentFractions(_childAlignment);
    float n = static_cast<float>(children.size());
    // The return above keeps n at 1 or more, so there are n - 1 gaps and the division by n below
    // is valid.
    float gaps = spacing * (n - 1);
    float mainInner = horizontal ? inner.x : inner.y;
    float crossInner = horizontal ? inner.y : inner.x;
    bool controlMain = horizontal ? controlWidth : controlHeight;
    bool controlCross = horizontal ? controlHeight : controlWidth;
    float mainAlign = horizontal ? align.x : align.y;
    float crossAlign = horizontal ? align.y : align.x;

    std::vector<Vec2> sizes;
    float total = gaps;
    for (GameObject* c : children) {
        Vec2 s = c->Transform().Size();
        // Controlled children share what the gaps leave equally: 320 inside with 3 children and
        // spacing 10 gives (320 - 20) / 3 = 100 each. Otherwise the child keeps its own size.
        float main = controlMain ? (mainInner - gaps) / n : (horizontal ? s.x : s.y);
        float cross = controlCross ? crossInner : (horizontal ? s.y : s.x);
        sizes.push_back(horizontal ? Vec2{main, cross} : Vec2{cross, main});
        total += main;
    }
    // The first child's start depends on the total, which is why the sizes are gathered in a pass
    // of their own. 300 inside with a total of 200 and a fraction of 0.5 starts at 50; when the
    // children overflow, the start turns negative for any fraction above 0.
    float along = (mainInner - total) * mainAlign;
    for (size_t i = 0; i < children.size(); ++i) {
        Vec2 s = sizes[i];
        float main = horizontal ? s.x : s.y;
        float cross = horizontal ? s.y : s.x;
        float across = (crossInner - cross) * crossAlign;
        Place(*children[i], horizontal ? Vec2{along, across} : Vec2{across, along}, s);
        along += main + spacing;
    }
}

}  // namespace Platform
