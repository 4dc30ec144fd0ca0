/*
 * Fills a fixed set of rows from the room's players and a GameResult, then shows the panel for a
 * limited time. Show writes the title, the team line and the rows and starts HideLater, whose
 * handle in _hide lets a later Show or Hide cancel the countdown. Rows follow the order of
 * RoomTable::Players, while winners and points are looked up by seat number. OnFrame rewrites the
 * totals for as long as the panel is showing.
 */
#include "ui/result_panel.hpp"

#include <algorithm>

#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui/style.hpp"

namespace UI {

namespace {

using Localization::Translate;

bool Won(const GameResult& result, int seat) {
    return std::find(result.winners.begin(), result.winners.end(), seat) != result.winners.end();
}

// Only gains get a sign added here: 5 becomes "+5", 0 stays "0" and -3 carries its own minus.
std::string Signed(int points) {
    return (points > 0 ? "+" : "") + std::to_string(points);
}

}  // namespace

std::string ResultPanel::TitleFor(const GameResult& result) {
    if (result.winners.empty())
        return Translate::Get(Translate::Translation::GameDrawn);
    std::string who;
    // A single winner is named even in a team game. Without team counts, the first of several
    // winners is named.
    if (result.winners.size() == 1 || !result.teamCounts) {
        for (Core::Player* player : Core::RoomTable::Players())
            if (player->Seat == result.winners.front())
                who = player->Username;
    } else {
        // Teams go by the parity of the seat, so winners 1 and 3 are the second team.
        who = Translate::Get(result.winners.front() % 2 == 0 ? Translate::Translation::FirstTeam
                                                             : Translate::Translation::SecondTeam);
    }
    return Translate::Fill(Translate::Get(Translate::Translation::GameWon), who);
}

void ResultPanel::Show(const GameResult& result) {
    if (Panel == nullptr)
        return;
    _result = result;
    if (Title != nullptr)
        Title->SetText(TitleFor(result));
    if (TeamLine != nullptr) {
        TeamLine->SetText(result.teamCounts ? Translate::Get(result.teamCountsKey) + ":  " +
                                                  std::to_string((*result.teamCounts)[0]) + " : " +
                                                  std::to_string((*result.teamCounts)[1])
                                            : "");
    }
    const std::vector<Core::Player*>& players = Core::RoomTable::Players();
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        Row& row = Rows[i];
        if (row.object == nullptr)
            continue;
        // With 3 players the fourth row is hidden; players beyond the last row are not shown.
        const bool used = i < players.size();
        row.object->SetActive(used);
        if (!used)
            continue;
        const Core::Player& player = *players[i];
        const bool won = Won(result, player.Seat);
        const auto seat = static_cast<std::size_t>(player.Seat);
        // A seat without an entry in points shows 0. A negative seat turns into a huge index in
        // the cast and ends up here too.
        const int points = seat < result.points.size() ? result.points[seat] : 0;
        if (row.backing != nullptr)
            row.backing->SetColor(won ? Style::WinnerRow : Style::Row);
        // Set for losers as well, because the rows are reused and may still have the colours of
        // the game before.
        for (Platform::Text* text : {row.name, row.game, row.total})
            if (text != nullptr)
                text->SetColor(won ? Style::GoldText : Style::LightText);
        if (row.name != nullptr)
            row.name->SetText(player.Username);
        if (row.game != nullptr)
            row.game->SetText(Signed(points));
    }
    ShowTotals();
    Panel->SetActive(true);
    // The countdown of an earlier result would otherwise close this one too soon.
    if (!_hide.Done())
        StopRoutine(_hide);
    _hide = StartRoutine(HideLater());
}

void ResultPanel::Hide() {
    if (!_hide.Done())
        StopRoutine(_hide);
    _hide = {};
    if (Panel != nullptr)
        Panel->SetActive(false);
}

bool ResultPanel::Showing() const {
    return Panel != nullptr && Panel->ActiveSelf();
}

void ResultPanel::ShowTotals() {
    const std::vector<Core::Player*>& players = Core::RoomTable::Players();
    for (std::size_t i = 0; i < Rows.size() && i < players.size(); ++i)
        if (Rows[i].total != nullptr)
            Rows[i].total->SetText(std::to_string(players[i]->Points));
}

void ResultPanel::OnFrame() {
    // Online, the totals arrive with the room's answer to the end of the game.
    if (Showing())
        ShowTotals();
}

void ResultPanel::OnDeactivate() {
    Hide();
}

Platform::Routine ResultPanel::HideLater() {
    // Deactivates the panel itself instead of calling Hide, which would try to stop this routine
    // while it is still running.
    co_await Platform::Wait::Seconds(ShowSeconds);
    if (Panel != nullptr)
        Panel->SetActive(false);
}

}  // namespace UI
