#pragma once

#include "engine/ui/layout_group.hpp"

namespace Cards {

// Lays a hand's cards in one overlapping row centred on the pile, each card showing `Step` of
// itself, closer together once the row would pass `MaxLength`: a hand of twenty keeps to the
// same room as one of eleven. MaxLength is in the units of the hand's parent, so the hand's own
// scale (the local hand is drawn large) counts in.
class HandFan : public Platform::LayoutGroup {
  public:
    float Step = 35;
    float MaxLength = 700;
    // How far the cards that may be played now (those offered for dragging) stand out of the
    // row, in the hand's own units, when there is a choice (some but not all offered); 0 for
    // hands whose cards are not played from here.
    float Lift = 0;
    // Shows the cards by suit and then rank, whatever their order in the pile.
    bool Sort = false;
    // The stored choice of sorting for the local hand.
    static constexpr const char* PrefsSort = "sortHand";

    void SetSort(bool sort);

    // The distance from one card's left edge to the next's for `cards` cards of `cardWidth`,
    // in the hand's own units.
    float StepFor(int cards, float cardWidth) const;

  protected:
    void OnActivate() override;
    void OnAfterFrame() override;
    void Rebuild() override;

  private:
    int LiftedCount() const;
    void SortChildren();

    float _laidOutScale = 0;
    int _laidOutLifted = 0;
};

}  // namespace Cards
