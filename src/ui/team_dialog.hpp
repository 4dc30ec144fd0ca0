#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/team.hpp"
#include "engine/routine.hpp"
#include "utils/singleton_component.hpp"

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace Core {
class Player;
}

namespace UI {

// The seat picker of the partnership games: a user joining a four-player room chooses a team
// (even seats are the first team, odd seats the second) and the room controller is asked for a
// free seat of it. The member lists follow the room live; once one team is complete the dialog
// chooses the other by itself. The component lives on the dialog's panel, which the room
// controller activates to show it and which closes itself when a team is chosen.
class TeamDialog : public Utils::SingletonComponent<TeamDialog> {
  public:
    static constexpr std::size_t TeamSize = 2;

    // Scene references.
    Platform::Text* FirstTeamText = nullptr;
    Platform::Text* SecondTeamText = nullptr;
    Platform::Button* FirstTeamButton = nullptr;
    Platform::Button* SecondTeamButton = nullptr;

    // The dialog of this client if it has one, without making it (it may be inactive).
    static TeamDialog* Existing();

    // The seated players of each team, bots included, in RoomTable::Players order.
    std::map<Core::Team, std::vector<Core::Player*>> TeamPlayers() const;

    // Closes the dialog and asks for the team's next free seat; false (and open) when the team
    // has no free seat.
    bool ChooseTeam(Core::Team team);
    bool IsShown() const;

  protected:
    void OnCreate() override;
    void OnActivate() override;

  private:
    Platform::Routine UpdateLabels();
    void ShowLabels(const std::map<Core::Team, std::vector<Core::Player*>>& teams);

    std::function<bool(const Core::Player&)> _inFirstTeam;
    std::function<std::string(const std::vector<Core::Player*>&)> _teamPresentation;
};

}  // namespace UI
