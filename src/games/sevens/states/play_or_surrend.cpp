/*
 * Runs the leader's choice between continuing the trick and giving it up. The hand is split into
 * cards that continue and cards that do not. With none of the first kind the trick is given up
 * after a delay; otherwise the bot decides, or the human gets the cards, a button and a timer.
 * Each way ends in the inherited Decide, which works on the state passed to Play's constructor.
 */
#include "games/sevens/states/play_or_surrend.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "extensions/enumerable_extensions.hpp"
#include "games/in_play_mark.hpp"
#include "games/sevens/game.hpp"
#include "games/sevens/states/state.hpp"
#include "utils/g_random.hpp"

namespace Games::Sevens::States {

PlayOrSurrend::PlayOrSurrend(Game& ctx) : Play(ctx, State::PlayOrSurrend) {}

PlayOrSurrend::~PlayOrSurrend() {
    // Gives the grey cards their colour back if the state is dropped in the middle of a turn.
    // Play's destructor runs next and removes the handlers, so _turn still exists here.
    _turn.RestoreTint();
}

Platform::Routine PlayOrSurrend::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    // An empty board also ends the state, as there is no led card to continue from.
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
    // With a nine led, a hand of nine, seven and king splits into two acceptable cards and one
    // unacceptable.
    Extensions::EnumerableExtensions::Split(
        player->Hand->Cards,
        [&](const Cards::Card* card) { return game.IsContinuationCard(*card); }, _acceptable,
        _unacceptable);

    if (_acceptable.empty()) {
        // Nothing to continue with: the leader gives up without being asked, a human after a
        // pause that does not tell the others whether he thought about it.
        const float delay = player->PlaysAsBot()
                                ? Core::RoomTable::BotTime()
                                : ::Rules::Sevens::TrickRules::HumanSurrenderDelay(
                                      Game::OtherHumansInRoom(), game.TurnTime,
                                      Core::RoomTable::BotTime(), Utils::GRandom::Instance());
        co_await Platform::Wait::Seconds(delay);
        Surrend();
        co_return;
    }
    if (player->PlaysAsBot()) {
        co_await Platform::Wait::Seconds(Core::RoomTable::BotTime());
        BotMove();
        co_return;
    }
    OfferTurn();
    co_await Ctx.WaitForHumanMove([this] { return HasPlayed; });
}

void PlayOrSurrend::OfferTurn() {
    _turn.OfferButton(Localization::Action::GiveUpTrick, [this] { GiveUp(); });
    _turn.Tint(_unacceptable);
    OfferCards(_acceptable, [this](Cards::Card& card) {
        ResetPlayOrSurrend();
        PerformPlay(card);
    });
    _turn.StartTimer([this] {
        // The time-out is the button's click: the leader gives up.
        Platform::Button* button = _turn.Button();
        // If the button is gone or disabled, the handler is called directly, so running out of
        // time still ends the turn.
        if (button != nullptr && button->IsActiveAndEnabled())
            button->Press();
        else
            GiveUp();
    });
}

// Takes back the offer before writing, so that neither a late card click nor the timer can add a
// second decision.
void PlayOrSurrend::GiveUp() {
    ResetPlayOrSurrend();
    Surrend();
}

// Play's reset knows nothing of the button, so hiding it is added here. Playing a card and giving
// up both come through this first.
void PlayOrSurrend::ResetPlayOrSurrend() {
    ResetInteraction();
    _turn.HideButton();
}

// Handle calls this directly when nothing was offered, which is why the reset is left to GiveUp.
void PlayOrSurrend::Surrend() {
    Decide({::Rules::Sevens::MoveKind::Surrend});
}

}  // namespace Games::Sevens::States
