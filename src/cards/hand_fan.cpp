/*
 * Places a hand's cards in one row whose step shrinks as the hand grows. Rebuild does the work: it
 * sorts if asked, spaces the cards and raises the playable ones. After each frame the hand's scale
 * and its number of draggable cards are compared with those of the last layout, and a difference
 * asks for a new one.
 */
#include "cards/hand_fan.hpp"

#include <algorithm>
#include <cmath>

#include "cards/card.hpp"
#include "cards/draggable.hpp"
#include "engine/game_object.hpp"
#include "engine/prefs.hpp"
#include "engine/ui/alignment.hpp"

namespace Cards {

void HandFan::OnActivate() {
    SetChildAlignment(Platform::Alignment::MiddleCenter);
    // Only a hand that lifts cards reads the stored choice; another keeps the Sort it was given.
    if (Lift > 0)
        Sort = Platform::Prefs::GetInt(PrefsSort, 0) != 0;
    LayoutGroup::OnActivate();
}

void HandFan::SetSort(bool sort) {
    Sort = sort;
    Invalidate();
}

void HandFan::SortChildren() {
    std::vector<Platform::GameObject*> cards;
    for (Platform::GameObject* child : Owner().Children())
        if (child->GetComponent<Card>() != nullptr)
            cards.push_back(child);
    // Clubs, diamonds, spades, hearts: the colours take turns.
    auto key = [](const Platform::GameObject* object) {
        // Suits 2 and 3 change places: suit 3 with rank 0 gets the key 2 * 13 + 0 = 26 and comes
        // before suit 2 with rank 0, which gets 39.
        constexpr int kSuitOrder[] = {0, 1, 3, 2};
        const Card* card = object->GetComponent<Card>();
        return kSuitOrder[static_cast<int>(card->Suit) & 3] * 13 + static_cast<int>(card->Rank);
    };
    // Stable, so that two equal cards do not swap places from one layout to the next.
    std::stable_sort(cards.begin(), cards.end(), [&](auto* a, auto* b) { return key(a) < key(b); });
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards[i]->GetSiblingIndex() != static_cast<int>(i))
            cards[i]->SetSiblingIndex(static_cast<int>(i));
}

void HandFan::OnAfterFrame() {
    // The game scales its player's hand after filling it.
    if (Transform().LocalScale().x != _laidOutScale || LiftedCount() != _laidOutLifted)
        Invalidate();
    LayoutGroup::OnAfterFrame();
}

float HandFan::StepFor(int cards, float cardWidth) const {
    if (cards <= 1)
        return Step;
    const float scale = std::abs(Transform().LocalScale().x);
    // At scale 2 with cards 90 wide, 700 / 2 - 90 leaves 260 for the steps: eleven cards then lie
    // 26 apart instead of 35.
    const float room = (scale > 0 ? MaxLength / scale : MaxLength) - cardWidth;
    // Negative room gives a step of 0, with the cards exactly over one another.
    return std::clamp(room / static_cast<float>(cards - 1), 0.0f, Step);
}

void HandFan::Rebuild() {
    _laidOutScale = Transform().LocalScale().x;
    if (Sort)
        SortChildren();
    const auto children = LaidOutChildren();
    if (children.empty())
        return;
    const float width = children.front()->Transform().Size().x;
    const float step = StepFor(static_cast<int>(children.size()), width);
    // The spacing is the gap between cards, so an overlap is negative: 35 - 90 = -55.
    ArrangeLine(true, step - width, false, false);
    _laidOutLifted = LiftedCount();
    // Only a choice stands out: with every card playable, none is lifted.
    if (Lift <= 0 || _laidOutLifted == 0 || _laidOutLifted == static_cast<int>(children.size()))
        return;
    for (Platform::GameObject* child : children)
        if (child->GetComponent<Draggable>() != nullptr) {
            Platform::RectTransform& t = child->Transform();
            t.SetAnchoredPosition(t.AnchoredPosition() + Platform::Vec2{0, Lift});
        }
}

int HandFan::LiftedCount() const {
    if (Lift <= 0)
        return 0;
    int lifted = 0;
    for (Platform::GameObject* child : Owner().Children())
        if (child->ActiveSelf() && child->GetComponent<Draggable>() != nullptr)
            ++lifted;
    return lifted;
}

}  // namespace Cards
