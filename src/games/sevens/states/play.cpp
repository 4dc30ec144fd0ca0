#include "games/sevens/states/play.hpp"

#include <algorithm>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/clickable.hpp"
#include "cards/draggable.hpp"
#include "cards/droppable.hpp"
#include "core/player.hpp"
#include "core/rum.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "games/sevens/game.hpp"
#include "games/sevens/rules/bot_rules.hpp"
#include "games/sevens/states/in_play_mark.hpp"
#include "games/sevens/states/state.hpp"
#include "ui/timer.hpp"

namespace Games::Sevens::States {

namespace {

template <class T>
void DestroyAll(std::vector<Platform::Ref<T>>& components) {
    for (auto& component : components)
        if (component)
            Platform::GameObject::Destroy(component.Get());
    components.clear();
}

}  // namespace

Play::Play(Game& ctx) : StateImplOf(ctx) {}

Play::~Play() {
    *_alive = false;
    // Left behind when the game stops in the middle of a turn.
    if (_drop)
        Platform::GameObject::Destroy(_drop.Get());
    DestroyAll(_drags);
    DestroyAll(_clicks);
}

Platform::Routine Play::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || game.Board == nullptr)
        co_return;
    InPlayMark mark(game);
    player->ColorAsOnTurn();
    bool act = false;
    co_await game.WaitForLocalTurn(act);
    if (!act)
        co_return;

    HasPlayed = false;
    if (player->Hand->Cards.empty()) {
        Platform::Log::Error("Play: seat " + std::to_string(player->Seat) + " has no card");
        co_return;
    }
    if (player->Bot) {
        co_await Platform::Wait::Seconds(Core::Rum::BotTime());
        BotMove();
        co_return;
    }
    OfferTurn();
    co_await Platform::Wait::Until([this] { return HasPlayed; });
}

void Play::OfferTurn() {
    Game& game = Ctx;
    OfferCards(game.CurrentPlayer->Hand->Cards, [this](Cards::Card& card) {
        ResetInteraction();
        PerformPlay(card);
    });
    if (game.Timer == nullptr)
        return;
    std::weak_ptr<bool> alive = _alive;
    game.Timer->Set(game.TurnTime, [this, alive] {
        if (alive.expired() || _clicks.empty() || !_clicks.back())
            return;
        // Copied: playing the card destroys the handler that holds it.
        auto playLast = _clicks.back()->OnClickCb;
        if (playLast)
            playLast();
    });
}

void Play::OfferCards(const std::vector<Cards::Card*>& playable,
                      std::function<void(Cards::Card&)> onCard) {
    Game& game = Ctx;
    std::weak_ptr<bool> alive = _alive;
    for (Cards::Card* card : playable)
        _offered.emplace_back(card);
    auto onDrop = [this, alive, onCard](Cards::Card& card) {
        if (alive.expired())
            return false;
        const bool offered = std::any_of(_offered.begin(), _offered.end(),
                                         [&](const auto& ref) { return ref.Get() == &card; });
        if (!offered)
            return false;
        onCard(card);
        return true;
    };
    _drop = game.Board->Owner().AddComponent<Cards::Droppable>();
    _drop->OnDropCb = onDrop;
    for (Cards::Card* card : playable) {
        _drags.emplace_back(card->Owner().AddComponent<Cards::Draggable>());
        auto* click = card->Owner().AddComponent<Cards::Clickable>();
        Platform::Ref<Cards::Card> target(card);
        click->OnClickCb = [onDrop, target] {
            if (target)
                onDrop(*target);
        };
        _clicks.emplace_back(click);
    }
}

void Play::ResetInteraction() {
    Game& game = Ctx;
    if (game.Timer != nullptr)
        game.Timer->Reset();
    if (_drop)
        Platform::GameObject::Destroy(_drop.Get());
    _drop = nullptr;
    _offered.clear();
    DestroyAll(_drags);
    DestroyAll(_clicks);
}

void Play::BotMove() {
    Game& game = Ctx;
    const std::vector<Cards::Card*>& hand = game.CurrentPlayer->Hand->Cards;
    const int firstSeat = game.FirstPlayer ? game.FirstPlayer->Seat : game.CurrentPlayer->Seat;
    const std::size_t index = BotRules::GetBotPlay(
        Game::ToRuleCards(hand), Game::ToRuleCards(game.Board->Cards), firstSeat,
        game.CurrentPlayer->Seat, static_cast<int>(Core::Rum::Players().size()));
    PerformPlay(*hand.at(index));
}

void Play::PerformPlay(const Cards::Card& card) {
    SetProps({{Game::PropState, static_cast<int>(State::Played)},
              {Game::PropDropCard, card.Owner().Name()}});
}

void Play::SetProps(Net::PropertySet props) {
    if (Ctx.CurrentPlayer != nullptr && Ctx.CurrentPlayer->Bot)
        Ctx.TrySetProperties(std::move(props));
    else
        Ctx.SetProperties(std::move(props));
    HasPlayed = true;
}

}  // namespace Games::Sevens::States
