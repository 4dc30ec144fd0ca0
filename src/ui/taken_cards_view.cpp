/*
 * Builds a button and a hidden panel with a fixed row of card slots, then reuses those slots for
 * whatever cards were remembered last. Remembering stores the cards and enables the button;
 * showing lays them out, brings the panel to the front and sets the time at which the frame
 * handler hides it again. Forgetting clears the cards and disables the button. The panel's own
 * active flag is the one record of whether the cards are showing.
 */
#include "ui/taken_cards_view.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "core/sprites.hpp"
#include "engine/game_object.hpp"
#include "engine/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/translatable_text.hpp"
#include "ui/style.hpp"
#include "ui/styled_button.hpp"

namespace UI {

namespace {

constexpr Platform::Vec2 kButtonSize{220, 50};
// Below the room's name and the last play's notice, clear of the seats and the team piles.
constexpr Platform::Vec2 kButtonAt{150, -150};
constexpr Platform::Vec2 kCardSize{90, 126};
constexpr float kGap = 10;
constexpr float kTitleHeight = 44;
// The widest the cards may spread, edge to edge, before the panel's margins are added.
constexpr float kMaxRow = 600;

Platform::GameObject* Make(const std::string& name, Platform::GameObject* parent, Platform::Vec2 at,
                           Platform::Vec2 size) {
    auto* object = Platform::GameObject::Create(name, parent);
    object->Transform().SetAnchoredPosition(at);
    object->Transform().SetSizeDelta(size);
    return object;
}

Platform::Text* AddLabel(Platform::GameObject* parent, const std::string& name, Platform::Vec2 at,
                         Platform::Vec2 size, int fontSize) {
    auto* text = Make(name, parent, at, size)->AddComponent<Platform::Text>();
    text->SetFontSize(fontSize);
    text->SetBold(true);
    text->SetColor(Style::LightText);
    text->SetRaycastTarget(false);
    text->Owner().AddComponent<Localization::TranslatableText>();
    return text;
}

}  // namespace

TakenCardsView* TakenCardsView::Build(Platform::GameObject& table,
                                      Localization::Translate::Translation key) {
    const std::string keyName(Localization::Translate::NameOf(key));
    auto* view = table.AddComponent<TakenCardsView>();

    auto* button = Make(keyName + "Button", &table, kButtonAt, kButtonSize);
    // Anchored to the upper left corner, so the button's position counts right and down from
    // there.
    button->Transform().SetAnchorMin({0, 1});
    button->Transform().SetAnchorMax({0, 1});
    auto* image = button->AddComponent<Platform::Image>();
    Style::Round(*image, Style::Button);
    auto* styled = button->AddComponent<StyledButton>();
    styled->SetTargetGraphic(image);
    styled->Label = AddLabel(button, keyName + "Label", {0, 0}, kButtonSize, Style::Small);
    styled->SetInteractable(false);
    // The same button opens and closes the panel, asking for the state at each click, since the
    // timer may have hidden it meanwhile.
    styled->OnClick().Subscribe([view] { view->Showing() ? view->Hide() : view->Show(); });
    view->ShowButton = styled;

    // The size here is provisional, as each showing sets width and height to fit the cards.
    auto* panel = Make("TakenCards", &table, {0, 20}, {kCardSize.x + 2 * kGap, 0});
    Style::Round(*panel->AddComponent<Platform::Image>(), Style::Panel);
    panel->GetComponent<Platform::Image>()->SetRaycastTarget(false);
    // The title first: Show() places it over the row.
    AddLabel(panel, keyName + "Label", {0, 0}, {400, kTitleHeight}, Style::Label);
    // All the slots are made once and kept; showing only switches them on or off.
    for (int i = 0; i < MaxCards; ++i) {
        auto* slot = Make("TakenCard" + std::to_string(i), panel, {0, 0}, kCardSize)
                         ->AddComponent<Platform::Image>();
        slot->SetRaycastTarget(false);
        view->Slots.push_back(slot);
    }
    panel->SetActive(false);
    view->Panel = panel;
    return view;
}

void TakenCardsView::Remember(std::vector<Face> cards) {
    // Cards past the twelfth are dropped, so that there is a slot for each one counted in the
    // layout.
    if (cards.size() > static_cast<std::size_t>(MaxCards))
        cards.resize(MaxCards);
    _cards = std::move(cards);
    if (Showing())
        Show();  // what is shown is always the last
    if (ShowButton != nullptr)
        ShowButton->SetInteractable(!_cards.empty());
}

void TakenCardsView::Forget() {
    _cards.clear();
    Hide();
    if (ShowButton != nullptr)
        ShowButton->SetInteractable(false);
}

void TakenCardsView::Show() {
    if (Panel == nullptr || _cards.empty())
        return;
    // One row, centred, in the order taken; the panel fits it and the title over it.
    const auto count = static_cast<float>(_cards.size());
    // Many cards overlap, so that the row stays clear of the side seats.
    const float step =
        std::min(kCardSize.x + kGap, (kMaxRow - kCardSize.x) / std::max(count - 1, 1.0f));
    // Up to six cards stand 100 apart: four give 300 + 90 + 20 = 410. Twelve are squeezed to 510 /
    // 11, about 46 apart, giving 510 + 90 + 20 = 620. A single card would need only 110 and gets
    // the minimum of 300.
    const float width = std::max((count - 1) * step + kCardSize.x + 2 * kGap, 300.0f);
    const float height = kTitleHeight + kCardSize.y + 2 * kGap;
    Panel->Transform().SetSizeDelta({width, height});
    // Relies on the title being the panel's first child. The height is 44 + 126 + 20 = 190, so the
    // title sits at 95 - 22 - 4 = 69.
    if (auto* title = Panel->Children().empty() ? nullptr : Panel->Children().front())
        title->Transform().SetAnchoredPosition({0, height / 2 - kTitleHeight / 2 - 4});
    const Core::Sprites* sprites = Platform::GameObject::FindObjectOfType<Core::Sprites>();
    for (std::size_t i = 0; i < Slots.size(); ++i) {
        Platform::Image* slot = Slots[i];
        const bool used = i < _cards.size();
        slot->Owner().SetActive(used);
        if (!used)
            continue;
        // Spread evenly about the centre: four cards lie at -150, -50, 50 and 150.
        const float x = (static_cast<float>(i) - (count - 1) / 2) * step;
        slot->Owner().Transform().SetAnchoredPosition({x, -kTitleHeight / 2 + 2});
        if (sprites != nullptr)
            slot->SetSprite(sprites->GetCard(_cards[i].suit, _cards[i].rank));
    }
    Panel->SetActive(true);
    Panel->SetAsLastSibling();  // over the board's cards
    // Each showing starts the time afresh, also when new cards arrive while the panel is open.
    _hideAt = Platform::Time::SinceStart() + ShowSeconds;
}

void TakenCardsView::Hide() {
    if (Panel != nullptr)
        Panel->SetActive(false);
}

bool TakenCardsView::Showing() const {
    return Panel != nullptr && Panel->ActiveSelf();
}

void TakenCardsView::OnFrame() {
    if (Showing() && Platform::Time::SinceStart() >= _hideAt)
        Hide();
}

void TakenCardsView::OnDeactivate() {
    // Otherwise the panel would keep its active flag and still count as showing when the component
    // comes back.
    Hide();
}

}  // namespace UI
