#pragma once

// The team dialog on the 1280 x 720 reference canvas: a dimmed backdrop and a centred box with
// one column per team (title, the seated names, a Join button). Header only, like the room
// scene that includes it.
//
//   App::TeamPanel teams = App::TeamPanel::Build(roomScene.Canvas);
//   sevensGame->TeamDialog = teamPanel.Root();   // the seat picker of each team game

#include <string>

#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/team_game_base.hpp"
#include "localization/translatable_text.hpp"
#include "ui/style.hpp"
#include "ui/styled_button.hpp"
#include "ui/team_dialog.hpp"

namespace App {

class TeamPanel {
  public:
    static constexpr Platform::Vec2 BoxSize{600, 340};

    UI::TeamDialog* Dialog = nullptr;

    Platform::GameObject* Root() const { return Dialog ? &Dialog->Owner() : nullptr; }
    // Makes the dialog the seat picker of a team game.
    void AttachTo(Games::TeamGameBase& game) const { game.TeamDialog = Root(); }

    // Builds the dialog, closed, under the canvas.
    static TeamPanel Build(Platform::GameObject* canvas) {
        TeamPanel built;
        auto* root = Platform::GameObject::Create("TeamDialog", canvas);
        // Closed from the start: the dialog's creation waits for its first opening, when its
        // references below are set.
        root->SetActive(false);
        root->Transform().ResetRect();
        root->AddComponent<Platform::Image>()->SetColor(UI::Style::Shade);

        auto* box = Platform::GameObject::Create("Box", root);
        box->Transform().SetSizeDelta(BoxSize);
        box->AddComponent<Platform::Image>()->SetColor(UI::Style::Panel);

        built.Dialog = root->AddComponent<UI::TeamDialog>();
        const float column = BoxSize.x / 4;
        AddText(box, "FirstTeamLabel", "1st team", {-column, BoxSize.y / 2 - 35}, true);
        AddText(box, "SecondTeamLabel", "2nd team", {column, BoxSize.y / 2 - 35}, true);
        built.Dialog->FirstTeamText = AddText(box, "FirstTeamText", "", {-column, 10}, false);
        built.Dialog->SecondTeamText = AddText(box, "SecondTeamText", "", {column, 10}, false);
        built.Dialog->FirstTeamButton =
            AddButton(box, "FirstTeamButton", {-column, -BoxSize.y / 2 + 45});
        built.Dialog->SecondTeamButton =
            AddButton(box, "SecondTeamButton", {column, -BoxSize.y / 2 + 45});
        return built;
    }

  private:
    static Platform::Text* AddText(Platform::GameObject* parent, const std::string& name,
                                   const std::string& text, Platform::Vec2 at, bool translated) {
        auto* object = Platform::GameObject::Create(name, parent);
        object->Transform().SetAnchoredPosition(at);
        object->Transform().SetSizeDelta({260, translated ? 40.0f : 120.0f});
        auto* label = object->AddComponent<Platform::Text>();
        label->SetText(text);
        label->SetRaycastTarget(false);
        if (translated)
            object->AddComponent<Localization::TranslatableText>()->IsUpperCase = true;
        return label;
    }

    static Platform::Button* AddButton(Platform::GameObject* parent, const std::string& name,
                                       Platform::Vec2 at) {
        auto* object = Platform::GameObject::Create(name, parent);
        object->Transform().SetAnchoredPosition(at);
        object->Transform().SetSizeDelta({180, 56});
        auto* image = object->AddComponent<Platform::Image>();
        UI::Style::Round(*image, UI::Style::Button);
        auto* button = object->AddComponent<UI::StyledButton>();
        button->SetTargetGraphic(image);
        auto* label = AddText(object, "JoinLabel", "Join", {0, 0}, true);
        label->Owner().Transform().ResetRect();
        return button;
    }
};

}  // namespace App
