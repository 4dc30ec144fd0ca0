/*
 * Passes a tap on to OnClickCb; with no callback set the tap does nothing.
 */
#include "cards/clickable.hpp"

namespace Cards {

void Clickable::OnPointerClick(Platform::PointerEventData& /*data*/) {
    if (OnClickCb)
        OnClickCb();
}

}  // namespace Cards
