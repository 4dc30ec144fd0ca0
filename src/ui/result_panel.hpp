#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "ui/game_result.hpp"

namespace Platform {
class GameObject;
class Image;
class Text;
}  // namespace Platform

namespace UI {

// The end of a game at a glance: who won, every player's points of the game and total, and for
// the team games what each team counted. Shown over the table for ShowSeconds while the next
// game is dealt; a tap closes it sooner.
class ResultPanel : public Platform::Component, public Platform::FrameHandler {
  public:
    struct Row {
        Platform::GameObject* object = nullptr;
        Platform::Image* backing = nullptr;
        Platform::Text* name = nullptr;
        Platform::Text* game = nullptr;
        Platform::Text* total = nullptr;
    };

    Platform::GameObject* Panel = nullptr;
    Platform::Text* Title = nullptr;
    Platform::Text* TeamLine = nullptr;
    std::array<Row, 4> Rows{};
    double ShowSeconds = 4;

    void Show(const GameResult& result);
    void Hide();
    bool Showing() const;

    // "Ana wins!", "1st team wins!" or "A draw", in the current language.
    static std::string TitleFor(const GameResult& result);

  protected:
    void OnFrame() override;
    void OnDeactivate() override;

  private:
    Platform::Routine HideLater();
    void ShowTotals();

    GameResult _result;
    Platform::RoutineHandle _hide;
};

}  // namespace UI
