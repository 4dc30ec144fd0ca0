#include "games/sevens/states/play_or_surrend.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/rum.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "extensions/enumerable_extensions.hpp"
#include "games/sevens/game.hpp"
#include "games/sevens/rules/bot_rules.hpp"
#include "games/sevens/states/in_play_mark.hpp"
#include "games/sevens/states/state.hpp"
#include "ui/timer.hpp"
#include "utils/g_random.hpp"

namespace Games::Sevens::States {

namespace {

constexpr Platform::Color kWhite{1, 1, 1, 1};
constexpr Platform::Color kGrey{0.5f, 0.5f, 0.5f, 1};

}  // namespace

PlayOrSurrend::PlayOrSurrend(Game& ctx) : Play(ctx) {}

PlayOrSurrend::~PlayOrSurrend() {
    if (_button)
        _button->OnClick().Clear();
    for (auto& card : _tinted)
        if (card)
            card->SetColor(kWhite);
}

Platform::Routine PlayOrSurrend::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || game.Board == nullptr ||
        game.Board->Cards.empty())
        co_return;
    InPlayMark mark(game);
    player->ColorAsOnTurn();
    bool act = false;
    co_await game.WaitForLocalTurn(act);
    if (!act)
        co_return;

    HasPlayed = false;
    Extensions::EnumerableExtensions::Split(
        player->Hand->Cards,
        [&](const Cards::Card* card) { return game.IsContinuationCard(*card); }, _acceptable,
        _unacceptable);

    if (_acceptable.empty()) {
        // Nothing to continue with: the leader gives up without being asked, a human after a
        // pause that does not tell the others whether he thought about it.
        const float delay = player->Bot ? Core::Rum::BotTime()
                                        : Rules::HumanSurrenderDelay(
                                              Game::OtherHumansInRoom(), game.TurnTime,
                                              Core::Rum::BotTime(), Utils::GRandom::Instance());
        co_await Platform::Wait::Seconds(delay);
        Surrend();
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

void PlayOrSurrend::OfferTurn() {
    Game& game = Ctx;
    std::weak_ptr<bool> alive = _alive;
    if (Platform::Button* button = game.AltActionButton) {
        button->OnClick().Clear();
        button->OnClick().Subscribe([this, alive] {
            if (!alive.expired())
                GiveUp();
        });
        _button = button;
        button->Owner().SetActive(true);
    }
    for (Cards::Card* card : _unacceptable) {
        card->SetColor(kGrey);
        _tinted.emplace_back(card);
    }
    OfferCards(_acceptable, [this](Cards::Card& card) {
        ResetPlayOrSurrend();
        PerformPlay(card);
    });
    if (game.Timer == nullptr)
        return;
    game.Timer->Set(game.TurnTime, [this, alive] {
        if (alive.expired())
            return;
        // The time-out is the button's click: the leader gives up.
        if (_button && _button->IsActiveAndEnabled())
            _button->Press();
        else
            GiveUp();
    });
}

void PlayOrSurrend::GiveUp() {
    ResetPlayOrSurrend();
    Surrend();
}

void PlayOrSurrend::ResetPlayOrSurrend() {
    ResetInteraction();
    for (auto& card : _tinted)
        if (card)
            card->SetColor(kWhite);
    _tinted.clear();
    if (Platform::Button* button = Ctx.AltActionButton) {
        button->Owner().SetActive(false);
        button->OnClick().Clear();
    }
    _button = nullptr;
}

void PlayOrSurrend::BotMove() {
    Game& game = Ctx;
    const std::vector<Cards::Card*>& hand = game.CurrentPlayer->Hand->Cards;
    const auto move =
        BotRules::GetBotLeaderMove(Game::ToRuleCards(hand), Game::ToRuleCards(game.Board->Cards),
                                   [] { return Utils::GRandom::Instance().Sample(); });
    if (move)
        PerformPlay(*hand.at(*move));
    else
        Surrend();
}

void PlayOrSurrend::Surrend() {
    SetProps({{Game::PropState, static_cast<int>(State::Surrended)}});
}

}  // namespace Games::Sevens::States
