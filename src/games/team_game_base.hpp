#pragma once

#include <map>
#include <vector>

#include "core/team.hpp"
#include "engine/math.hpp"
#include "games/game_base.hpp"

namespace Cards {
class Card;
}
namespace UI {
class TakenCardsView;
}

namespace Games {

// The frame of the partnership games: one pile per team; the local player's team pile is
// always the lower one on screen.
class TeamGameBase : public GameBase {
  public:
    std::map<Core::Team, Cards::CardStack*> TeamsPile;
    Cards::CardStack* FirstPile = nullptr;
    Cards::CardStack* SecondPile = nullptr;
    // The last trick or capture, shown again on demand; none when the scene has no such button.
    UI::TakenCardsView* TakenCards = nullptr;
    // The team dialog; shown to a joining user in a four-player room.
    Platform::GameObject* TeamDialog = nullptr;

    Platform::GameObject* SeatPicker() const override { return TeamDialog; }

    bool Swapped() const { return _swapped; }

    // The cards just taken become the ones shown again on demand.
    void RememberTaken(const std::vector<Cards::Card*>& cards);

  protected:
    void OnCreate() override;
    void BeforeActivate() override;
    void OnHide() override;

  private:
    Platform::Vec3 _lowerPosition{};
    Platform::Vec3 _upperPosition{};
    bool _swapped = false;
};

}  // namespace Games
