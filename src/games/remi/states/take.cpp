#include "games/remi/states/take.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/clickable.hpp"
#include "cards/draggable.hpp"
#include "cards/droppable.hpp"
#include "core/player.hpp"
#include "core/rum.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "games/remi/game.hpp"
#include "games/remi/states/state.hpp"
#include "ui/timer.hpp"

namespace Games::Remi::States {

namespace {

// Marks the controller as waiting in the take state for as long as the routine lives.
struct InPlayMark {
    Game& game;
    explicit InPlayMark(Game& g) : game(g) { game.InPlay = true; }
    ~InPlayMark() { game.InPlay = false; }
    InPlayMark(const InPlayMark&) = delete;
    InPlayMark& operator=(const InPlayMark&) = delete;
};

}  // namespace

Take::Take(Game& ctx) : StateImpl(ctx) {}

Take::~Take() {
    *_alive = false;
    if (_button)
        _button->OnClick().Clear();
}

Platform::Routine Take::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || game.Board == nullptr ||
        game.Deck == nullptr)
        co_return;
    InPlayMark mark(game);
    player->ColorAsOnTurn();
    bool act = false;
    co_await game.WaitForLocalTurn(act);
    if (!act)
        co_return;

    const std::vector<Cards::Card*>& deck = game.Deck->Cards;
    const std::vector<Cards::Card*>& board = game.Board->Cards;
    if (deck.empty() && board.empty()) {
        // Every card is in a hand: the turn passes, after the pause a bot's move would take.
        co_await Platform::Wait::Seconds(Core::Rum::BotTime());
        TakeCard(nullptr);
        co_return;
    }
    if (player->Bot) {
        TakeCard(deck.empty() ? board.back() : deck.front());
        co_return;
    }
    _hasPlayed = false;
    OfferTurn(deck.empty() ? nullptr : deck.back(), board.empty() ? nullptr : board.back());
    co_await Platform::Wait::Until([this] { return _hasPlayed; });
    ResetInteraction();
}

void Take::OfferTurn(Cards::Card* deckCard, Cards::Card* boardCard) {
    Game& game = Ctx;
    std::weak_ptr<bool> alive = _alive;
    Core::Player* player = game.CurrentPlayer;
    auto take = [this, alive](Cards::Card& card) {
        if (alive.expired())
            return;
        ResetInteraction();
        TakeCard(&card);
    };
    _drop = player->Hand->Owner().AddComponent<Cards::Droppable>();
    _drop->OnDropCb = [take](Cards::Card& card) {
        take(card);
        return true;
    };
    for (Cards::Card* card : {deckCard, boardCard}) {
        if (card == nullptr)
            continue;
        _drags.emplace_back(card->Owner().AddComponent<Cards::Draggable>());
        auto* click = card->Owner().AddComponent<Cards::Clickable>();
        Platform::Ref<Cards::Card> target(card);
        click->OnClickCb = [take, target] {
            if (target)
                take(*target);
        };
        _clicks.emplace_back(click);
    }
    // The button and the time-out take the deck's card, or the board's when the deck is empty.
    Platform::Ref<Cards::Card> fallback(deckCard != nullptr ? deckCard : boardCard);
    auto takeFallback = [take, fallback] {
        if (fallback)
            take(*fallback);
    };
    if (Platform::Button* button = game.AltActionButton) {
        button->OnClick().Clear();
        button->OnClick().Subscribe(takeFallback);
        _button = button;
        button->Owner().SetActive(true);
    }
    if (game.Timer != nullptr)
        game.Timer->Set(game.TurnTime, takeFallback);
}

void Take::TakeCard(const Cards::Card* card) {
    SetProps({{Game::PropState, static_cast<int>(State::Took)},
              {Game::PropTookCard, card != nullptr ? card->Owner().Name() : std::string()}});
}

void Take::SetProps(Net::PropertySet props) {
    if (Ctx.CurrentPlayer != nullptr && Ctx.CurrentPlayer->Bot)
        Ctx.TrySetProperties(std::move(props));
    else
        Ctx.SetProperties(std::move(props));
    _hasPlayed = true;
}

void Take::ResetInteraction() {
    Game& game = Ctx;
    if (game.Timer != nullptr)
        game.Timer->Reset();
    if (_drop)
        Platform::GameObject::Destroy(_drop.Get());
    _drop = nullptr;
    for (auto& drag : _drags)
        if (drag)
            Platform::GameObject::Destroy(drag.Get());
    _drags.clear();
    for (auto& click : _clicks)
        if (click)
            Platform::GameObject::Destroy(click.Get());
    _clicks.clear();
    if (Platform::Button* button = game.AltActionButton) {
        button->OnClick().Clear();
        button->Owner().SetActive(false);
    }
    _button = nullptr;
}

}  // namespace Games::Remi::States
