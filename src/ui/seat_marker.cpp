/*
 * Each activation measures the parent box anew, then places the mark and picks its sign by the
 * name of the box's own parent.
 */
#include "ui/seat_marker.hpp"

#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"

namespace UI {

void SeatMarker::OnActivate() {
    const Platform::GameObject* box = Owner().Parent();
    const Platform::GameObject* seat = box != nullptr ? box->Parent() : nullptr;
    if (box == nullptr)
        return;
    const Platform::Vec2 boxSize = box->Transform().Size();
    const Platform::Vec2 size = Transform().Size();
    const bool top = seat != nullptr && seat->Name() == "Seat2";
    Transform().SetAnchorMin({0.5f, 0.5f});
    Transform().SetAnchorMax({0.5f, 0.5f});
    // Offsets run from centre to centre: a box 100 high and a mark 20 high give y = 60 + 4 = 64.
    Transform().SetAnchoredPosition(top ? Platform::Vec2{-(boxSize.x + size.x) / 2 - Gap, 0}
                                        : Platform::Vec2{0, (boxSize.y + size.y) / 2 + Gap});
    if (Sign != nullptr)
        Sign->SetText(top ? SignBeside : SignAbove);
}

}  // namespace UI
