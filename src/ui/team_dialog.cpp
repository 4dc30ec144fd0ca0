/*
 * Lets the user pick one of two teams and turns the choice into a seat number, raised through the
 * room table's event. Even seats belong to the first team and odd ones to the second. While the
 * dialog is open, a routine regroups the players each frame, refreshes both name lists and closes
 * the dialog once no seat is free. When one team is full it chooses the other by itself, through
 * the same method the buttons use.
 */
#include "ui/team_dialog.hpp"

#include <algorithm>

#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace UI {

namespace {

// The number is compared with a seat's remainder by two, so the first team must be 0 and the
// second 1.
int TeamIndex(Core::Team team) {
    return static_cast<int>(team);
}

// The seat to ask for: the team's next seat when its seats fill from the lowest (2n or
// 2n + 1), else the lowest free seat of the team; -1 when the team has none free.
int FreeSeatOf(Core::Team team, std::size_t playersInTeam) {
    const std::vector<int>& free = Core::RoomTable::SeatsAvailable();
    auto isFree = [&](int seat) { return std::find(free.begin(), free.end(), seat) != free.end(); };
    // With one player in the second team this asks for 2 * 1 + 1 = 3. If the first team's only
    // player sits in seat 2, its next seat is that same taken one, and the search below finds seat
    // 0 instead.
    const int next = 2 * static_cast<int>(playersInTeam) + TeamIndex(team);
    if (isFree(next))
        return next;
    int lowest = -1;
    for (int seat : free) {
        if (seat % 2 == TeamIndex(team) && (lowest < 0 || seat < lowest))
            lowest = seat;
    }
    return lowest;
}

}  // namespace

TeamDialog* TeamDialog::Existing() {
    return Platform::GameObject::FindObjectOfType<TeamDialog>(true);
}

void TeamDialog::OnCreate() {
    _inFirstTeam = [](const Core::Player& player) { return player.Seat % 2 == 0; };
    _teamPresentation = [](const std::vector<Core::Player*>& players) {
        std::string text;
        for (const Core::Player* player : players) {
            if (!text.empty())
                text += "\n";
            text += player->Username;
        }
        return text;
    };
    if (FirstTeamButton != nullptr)
        FirstTeamButton->OnClick().Subscribe([this] { ChooseTeam(Core::Team::First); });
    if (SecondTeamButton != nullptr)
        SecondTeamButton->OnClick().Subscribe([this] { ChooseTeam(Core::Team::Second); });
}

void TeamDialog::OnActivate() {
    if (FirstTeamButton != nullptr)
        FirstTeamButton->SetInteractable(true);
    if (SecondTeamButton != nullptr)
        SecondTeamButton->SetInteractable(true);
    StartRoutine(UpdateLabels());
}

std::map<Core::Team, std::vector<Core::Player*>> TeamDialog::TeamPlayers() const {
    // Both teams are entered even when empty, because the callers use at(), which throws on a
    // missing key.
    std::map<Core::Team, std::vector<Core::Player*>> teams{{Core::Team::First, {}},
                                                           {Core::Team::Second, {}}};
    for (Core::Player* player : Core::RoomTable::Players()) {
        if (!Platform::Ref<Core::Player>(player))
            continue;
        const bool first = _inFirstTeam ? _inFirstTeam(*player) : player->Seat % 2 == 0;
        teams[first ? Core::Team::First : Core::Team::Second].push_back(player);
    }
    return teams;
}

void TeamDialog::ShowLabels(const std::map<Core::Team, std::vector<Core::Player*>>& teams) {
    if (!_teamPresentation)
        return;
    if (FirstTeamText != nullptr)
        FirstTeamText->SetText(_teamPresentation(teams.at(Core::Team::First)));
    if (SecondTeamText != nullptr)
        SecondTeamText->SetText(_teamPresentation(teams.at(Core::Team::Second)));
}

Platform::Routine TeamDialog::UpdateLabels() {
    for (;;) {
        const auto teams = TeamPlayers();
        ShowLabels(teams);
        // Checked before the team sizes, since with no free seat neither choice below could
        // succeed.
        if (Core::RoomTable::SeatsAvailable().empty()) {
            // Every seat went to others: nothing left to choose.
            Owner().SetActive(false);
            co_return;
        }
        // A full second team leaves only the first to join. If that choice finds no seat, the loop
        // goes on and tries again next frame.
        if (teams.at(Core::Team::Second).size() == TeamSize && ChooseTeam(Core::Team::First))
            co_return;
        if (teams.at(Core::Team::First).size() == TeamSize && ChooseTeam(Core::Team::Second))
            co_return;
        co_await Platform::Wait::EndOfFrame();
    }
}

bool TeamDialog::ChooseTeam(Core::Team team) {
    // Players are counted anew here, as seats may have been taken since the labels were drawn.
    const int seat = FreeSeatOf(team, TeamPlayers().at(team).size());
    if (seat < 0) {
        // The team filled up under the user's finger; the dialog picks the other one next.
        Platform::Log::Info("No free seat left in that team");
        return false;
    }
    // Closed before the event goes out, so its handlers already find the dialog hidden.
    Owner().SetActive(false);
    Core::RoomTable::SeatChosen().Emit(seat);
    return true;
}

bool TeamDialog::IsShown() const {
    return Owner().ActiveInHierarchy();
}

}  // namespace UI
