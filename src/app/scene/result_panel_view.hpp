/*
 * Lays out the score table shown when a game ends and hands its texts and rows to a
 * UI::ResultPanel, which fills them later. Build works downwards with a running `top`, taking off
 * the height of each band once it is placed, so the height constants decide both the layout and
 * the panel's size. The whole panel is one button: a tap on it hides the results through the
 * component.
 */
#pragma once

// The end-of-game panel over the middle of the table: a title naming the winner, a line of the
// teams' counts (team games), and one row per seat with the game's points and the total, the
// winners' rows in gold. Header only, like the room scene that includes it.

#include <string>

#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/translatable_text.hpp"
#include "ui/result_panel.hpp"
#include "ui/style.hpp"
#include "ui/styled_button.hpp"

namespace App {

class ResultPanelView {
  public:
    static constexpr float Width = 560;
    // The distance from row to row; the row itself is 4 units lower, which leaves a gap between
    // neighbours.
    static constexpr float RowHeight = 44;
    static constexpr float TitleHeight = 64;
    static constexpr float TeamLineHeight = 36;
    static constexpr float HeaderHeight = 30;
    static constexpr float Padding = 16;
    // Comes to 32 + 64 + 36 + 30 + 176 = 338. The 4 is the number of rows there is room for and
    // must keep up with the size of UI::ResultPanel's Rows.
    static constexpr float Height =
        Padding * 2 + TitleHeight + TeamLineHeight + HeaderHeight + 4 * RowHeight;
    // The columns' centres, from the panel's middle.
    static constexpr float NameAt = -110;
    // The header labels and the row cells share these centres; they line up because each row is
    // itself centred in the panel.
    static constexpr float GameAt = 120;
    static constexpr float TotalAt = 215;

    // Builds the panel, hidden, on `screen`; the component stays on an always active holder so
    // that its timer runs while the panel shows.
    static UI::ResultPanel* Build(Platform::GameObject* screen) {
        auto* holder = Platform::GameObject::Create("Results", screen);
        holder->Transform().SetSizeDelta({0, 0});
        auto* results = holder->AddComponent<UI::ResultPanel>();

        auto* panel = Platform::GameObject::Create("ResultPanel", holder);
        panel->Transform().SetAnchoredPosition({0, 10});
        panel->Transform().SetSizeDelta({Width, Height});
        auto* frame = panel->AddComponent<Platform::Image>();
        UI::Style::Round(*frame, UI::Style::Gold);
        auto* close = panel->AddComponent<UI::StyledButton>();
        close->SetTargetGraphic(frame);
        // The captured component sits on the holder above this button, so it is there as long as
        // the button is.
        close->OnClick().Subscribe([results] { results->Hide(); });
        auto* inner = Platform::GameObject::Create("ResultBox", panel);
        inner->Transform().ResetRect();
        // Stretched over the panel but 6 units smaller each way, so 3 units of gold show all
        // round; the corner radius shrinks by the same 3 to keep the border even.
        inner->Transform().SetSizeDelta({-6, -6});
        auto* innerImage = inner->AddComponent<Platform::Image>();
        UI::Style::Round(*innerImage, UI::Style::Panel, UI::Style::Corner - 3);
        // Leaves the gold frame, the button's target graphic, to receive the taps.
        innerImage->SetRaycastTarget(false);
        results->Panel = panel;

        // Starts at 169 - 16 = 153 above the middle. After title, team line and header it is 23,
        // so the rows are centred at 1, -43, -87 and -131, and the last band ends at -153, the
        // padding above the lower edge.
        float top = Height / 2 - Padding;
        results->Title = AddText(inner, "ResultTitle", {0, top - TitleHeight / 2},
                                 {Width - 2 * Padding, TitleHeight}, UI::Style::Title, true);
        results->Title->SetColor(UI::Style::GoldText);
        top -= TitleHeight;
        results->TeamLine = AddText(inner, "ResultTeams", {0, top - TeamLineHeight / 2},
                                    {Width - 2 * Padding, TeamLineHeight}, UI::Style::Label, false);
        top -= TeamLineHeight;
        // The column headings take their text from the translation key in their names, unlike the
        // title and team line, which get no translation component.
        AddText(inner, "ThisGameLabel", {GameAt, top - HeaderHeight / 2}, {140, HeaderHeight}, 16,
                false)
            ->Owner()
            .AddComponent<Localization::TranslatableText>();
        AddText(inner, "TotalLabel", {TotalAt, top - HeaderHeight / 2}, {90, HeaderHeight}, 16,
                false)
            ->Owner()
            .AddComponent<Localization::TranslatableText>();
        top -= HeaderHeight;
        for (std::size_t i = 0; i < results->Rows.size(); ++i) {
            UI::ResultPanel::Row& row = results->Rows[i];
            row.object = Platform::GameObject::Create("ResultRow" + std::to_string(i), inner);
            row.object->Transform().SetAnchoredPosition({0, top - RowHeight / 2});
            row.object->Transform().SetSizeDelta({Width - 2 * Padding, RowHeight - 4});
            row.backing = row.object->AddComponent<Platform::Image>();
            // The row's backing and texts take no taps, so a tap on a row closes the panel too.
            row.backing->SetRaycastTarget(false);
            row.name = AddText(row.object, "ResultName", {NameAt, 0}, {280, RowHeight - 4},
                               UI::Style::Label, true);
            // Names start at one left edge, x = -250, whatever their length; the row begins at
            // -264.
            row.name->SetAlignment(Platform::Alignment::MiddleLeft);
            row.game = AddText(row.object, "ResultGame", {GameAt, 0}, {140, RowHeight - 4},
                               UI::Style::Label, true);
            row.total = AddText(row.object, "ResultTotal", {TotalAt, 0}, {90, RowHeight - 4},
                                UI::Style::Label, true);
            top -= RowHeight;
        }
        // Hides only the panel; the holder with the component stays active.
        panel->SetActive(false);
        return results;
    }

  private:
    // Makes an empty label in light text, centred at `at` from the parent's middle; the caller or
    // the component supplies text and any other colour.
    static Platform::Text* AddText(Platform::GameObject* parent, const std::string& name,
                                   Platform::Vec2 at, Platform::Vec2 size, int fontSize,
                                   bool bold) {
        auto* object = Platform::GameObject::Create(name, parent);
        object->Transform().SetAnchoredPosition(at);
        object->Transform().SetSizeDelta(size);
        auto* text = object->AddComponent<Platform::Text>();
        text->SetFontSize(fontSize);
        text->SetBold(bold);
        text->SetColor(UI::Style::LightText);
        text->SetRaycastTarget(false);
        return text;
    }
};

}  // namespace App
