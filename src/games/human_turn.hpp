#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/object.hpp"
#include "localization/action_label.hpp"

namespace Cards {
class Card;
class CardStack;
class Clickable;
class Draggable;
class Droppable;
}  // namespace Cards

namespace Platform {
class Button;
}

namespace Games {

class GameBase;

// The handlers of the local human's decision: a drop target, a drag and a click per offered
// card, grey tints, the turn timer and the alternative-action button. What a drop, a click or
// the button means stays with the state; every handler set here first checks that the state
// still exists (Alive()), which ends with this object.
class HumanTurn {
  public:
    explicit HumanTurn(GameBase& game);
    ~HumanTurn();
    HumanTurn(const HumanTurn&) = delete;
    HumanTurn& operator=(const HumanTurn&) = delete;

    // Expires when the owning state goes; for the state's own handlers.
    std::weak_ptr<bool> Alive() const { return _alive; }

    // The pile accepts dropped cards; onDrop decides (its own liveness check included).
    void OfferDrop(Cards::CardStack& pile, std::function<bool(Cards::Card&)> onDrop);
    // Each card gets a drag and a click handler; a click hands the card to onClick.
    void OfferCards(const std::vector<Cards::Card*>& cards,
                    std::function<void(Cards::Card&)> onClick);
    // Greys the cards that may not be played until Reset() or RestoreTint().
    void Tint(const std::vector<Cards::Card*>& cards);
    // Shows the alternative-action button, labelled with what it does, with onClick as its
    // only listener.
    void OfferButton(Localization::Action action, std::function<void()> onClick);
    // Starts the turn timer, if the game has one, with `spent` seconds of the turn gone; it
    // waits while the advertisement shown between games holds the table (RoomTable::TurnHeld).
    void StartTimer(std::function<void()> onTimeOut, double spent = 0);

    // Runs the last offered card's click (a copy: the click destroys the handler holding it).
    void ClickLastCard();
    // The last card offered that is still there, or null.
    Cards::Card* LastCard() const;
    // The button offered, while it is.
    Platform::Button* Button() const { return _button.Get(); }

    // Stops the timer, removes the handlers and tints the grey cards white again.
    void Reset();
    // Removes the drop target and every drag and click handler.
    void DestroyHandlers();
    void RestoreTint();
    // Hides the alternative-action button and clears its listeners.
    void HideButton();

  private:
    GameBase& _game;
    Platform::Ref<Cards::Droppable> _drop;
    std::vector<Platform::Ref<Cards::Draggable>> _drags;
    std::vector<Platform::Ref<Cards::Clickable>> _clicks;
    std::vector<Platform::Ref<Cards::Card>> _offered;
    std::vector<Platform::Ref<Cards::Card>> _tinted;
    Platform::Ref<Platform::Button> _button;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Games
