/*
 * Connects the local human's possible actions to callbacks and takes the connections down again.
 * The click, button and timer callbacks sit in objects that can outlive this one, so each holds a
 * weak pointer to the _alive flag and does nothing once that has expired; a drop callback is
 * passed on unwrapped. Reset ends the timer, the handlers and the tint but leaves the button,
 * which HideButton removes.
 */
#include "games/human_turn.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/clickable.hpp"
#include "cards/draggable.hpp"
#include "cards/droppable.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "games/game_base.hpp"
#include "ui/timer.hpp"

namespace Games {

namespace {

constexpr Platform::Color kWhite{1, 1, 1, 1};
constexpr Platform::Color kGrey{0.5f, 0.5f, 0.5f, 1};

template <class T>
void DestroyAll(std::vector<Platform::Ref<T>>& components) {
    // A component may already have been destroyed elsewhere, so empty references are skipped.
    for (auto& component : components)
        if (component)
            Platform::GameObject::Destroy(component.Get());
    components.clear();
}

}  // namespace

HumanTurn::HumanTurn(GameBase& game) : _game(game) {}

HumanTurn::~HumanTurn() {
    *_alive = false;
    if (_button)
        _button->OnClick().Clear();
}

void HumanTurn::OfferDrop(Cards::CardStack& pile, std::function<bool(Cards::Card&)> onDrop) {
    // One drop target is remembered at a time: call DestroyHandlers before offering another pile,
    // or the first component can no longer be removed from here.
    _drop = pile.Owner().AddComponent<Cards::Droppable>();
    _drop->OnDropCb = std::move(onDrop);
}

void HumanTurn::OfferCards(const std::vector<Cards::Card*>& cards,
                           std::function<void(Cards::Card&)> onClick) {
    std::weak_ptr<bool> alive = _alive;
    for (Cards::Card* card : cards) {
        _drags.emplace_back(card->Owner().AddComponent<Cards::Draggable>());
        auto* click = card->Owner().AddComponent<Cards::Clickable>();
        Platform::Ref<Cards::Card> target(card);
        // The card is held through a reference that can turn empty, not a raw pointer, so a click
        // after the card is gone does nothing. onClick is copied because every card's handler
        // needs its own.
        click->OnClickCb = [alive, target, onClick] {
            if (!alive.expired() && target)
                onClick(*target);
        };
        _clicks.emplace_back(click);
        _offered.emplace_back(card);
    }
}

void HumanTurn::Tint(const std::vector<Cards::Card*>& cards) {
    for (Cards::Card* card : cards) {
        card->SetColor(kGrey);
        _tinted.emplace_back(card);
    }
}

void HumanTurn::OfferButton(Localization::Action action, std::function<void()> onClick) {
    Platform::Button* button = _game.AltActionButton;
    if (button == nullptr)
        return;
    if (auto* label = button->Owner().GetComponentInChildren<Localization::ActionLabel>(true))
        label->Show(action);
    std::weak_ptr<bool> alive = _alive;
    // Clearing first keeps a listener from an earlier offer from running beside the new one.
    button->OnClick().Clear();
    button->OnClick().Subscribe([alive, onClick = std::move(onClick)] {
        if (!alive.expired())
            onClick();
    });
    _button = button;
    button->Owner().SetActive(true);
}

void HumanTurn::StartTimer(std::function<void()> onTimeOut, double spent) {
    if (_game.Timer == nullptr)
        return;
    std::weak_ptr<bool> alive = _alive;
    // With a TurnTime of 6 and 2 seconds spent, the player has 4 left.
    _game.Timer->Set(
        _game.TurnTime,
        [alive, onTimeOut = std::move(onTimeOut)] {
            if (!alive.expired())
                onTimeOut();
        },
        [] { return Core::RoomTable::TurnHeld(); }, spent);
}

void HumanTurn::ClickLastCard() {
    // Does nothing when no card was offered or the last handler has been destroyed.
    if (_clicks.empty() || !_clicks.back())
        return;
    auto click = _clicks.back()->OnClickCb;
    if (click)
        click();
}

Cards::Card* HumanTurn::LastCard() const {
    // Looks at the newest offer alone and does not search back to earlier cards.
    return _offered.empty() ? nullptr : _offered.back().Get();
}

void HumanTurn::Reset() {
    if (_game.Timer != nullptr)
        _game.Timer->Reset();
    DestroyHandlers();
    RestoreTint();
}

void HumanTurn::DestroyHandlers() {
    if (_drop)
        Platform::GameObject::Destroy(_drop.Get());
    _drop = nullptr;
    DestroyAll(_drags);
    DestroyAll(_clicks);
    _offered.clear();
}

void HumanTurn::RestoreTint() {
    // The earlier colour is not stored, so this relies on untinted cards being white.
    for (auto& card : _tinted)
        if (card)
            card->SetColor(kWhite);
    _tinted.clear();
}

void HumanTurn::HideButton() {
    // Goes through the game's button instead of _button, so it hides the button even if this
    // object never offered it.
    if (Platform::Button* button = _game.AltActionButton) {
        button->OnClick().Clear();
        button->Owner().SetActive(false);
    }
    _button = nullptr;
}

}  // namespace Games
