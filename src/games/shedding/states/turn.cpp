/*
 * Runs one turn of a shedding game, from colouring the player to writing a decision. Handle splits
 * the hand into cards that fit and cards that do not; the move then comes from the automatic
 * action, the bot, or a human's button, card, drop or time-out. All these paths end in Choose,
 * which has the rules check the move, writes it and sets the flag that a human turn waits on.
 */
#include "games/shedding/states/turn.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "games/in_play_mark.hpp"
#include "net/callback_component.hpp"
#include "net/room.hpp"
#include "net/room_client.hpp"
#include "ui/suit_dialog.hpp"

namespace Games::Shedding::States {

namespace {

// Wiring and releasing the buttons walk this same list, so no suit handler is left behind.
constexpr Cards::CardSuit kDialogSuits[] = {Cards::CardSuit::Spade, Cards::CardSuit::Heart,
                                            Cards::CardSuit::Diamond, Cards::CardSuit::Club};

Localization::Action LabelOf(MoveKind kind) {
    switch (kind) {
        case MoveKind::Surrend:
            return Localization::Action::TakePenalty;
        case MoveKind::Pass:
            return Localization::Action::Pass;
        default:
            return Localization::Action::Draw;
    }
}

}  // namespace

Turn::Turn(Game& ctx, int state) : StateImpl(ctx), _state(state), _turn(ctx) {}

Turn::~Turn() {
    // Over before a suit was named (someone else decided for the seat): the question goes.
    if (UI::SuitDialog* dialog = _dialog.Get())
        dialog->Hide();
    // The dialog outlives the turn and its handlers point to this object, so they are cleared with
    // it.
    ReleaseSuitButtons();
}

Platform::Routine Turn::Handle() {
    Game& game = Ctx;
    // A turn carries neither a card nor a seed, hence the empty move and 0.
    game.Receive(_state, {}, 0);
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || game.Board == nullptr ||
        game.Deck == nullptr)
        co_return;
    // A named local, so it lasts through the waits until the coroutine ends.
    InPlayMark mark(game);
    player->ColorAsOnTurn();
    bool act = false;
    co_await game.WaitForLocalTurn(act);
    if (!act)
        co_return;

    _hasPlayed = false;
    _offer = game.TurnOffer();
    for (Cards::Card* card : player->Hand->Cards) {
        // Hand cards are converted to the rules' code to be compared with the offer: if only the
        // first of two cards is offered, it goes to _acceptable and the other to _unacceptable.
        const Rules::Card code = Rules::MakeCard(card->Suit, card->Rank);
        const bool fits =
            std::find(_offer.cards.begin(), _offer.cards.end(), code) != _offer.cards.end();
        (fits ? _acceptable : _unacceptable).push_back(card);
    }

    if (_acceptable.empty()) {
        // Nothing fits: draw, pass or take the penalty without asking, for humans and bots
        // alike; not for a human under the advertisement shown between games. A penalty is
        // taken at once when nobody else in the room would watch the pause.
        const bool penalty = _offer.answering;
        // A draw or a pass gets the pause in any case; a penalty skips it only for a human who is
        // alone in the room.
        if (!penalty || player->PlaysAsBot() || OthersConnected())
            co_await Platform::Wait::Seconds(Core::RoomTable::BotTime());
        // Tests Bot and not PlaysAsBot, so a human's seat that is being played as a bot waits here
        // too.
        if (!penalty && !player->Bot)
            co_await Platform::Wait::Until([] { return !Core::RoomTable::TurnHeld(); });
        Choose(_offer.other);
        co_return;
    }
    if (player->PlaysAsBot()) {
        co_await Platform::Wait::Seconds(Core::RoomTable::BotTime());
        Choose(game.BotMove());
        co_return;
    }
    OfferTurn();
    // The handlers set up by OfferTurn end this wait through Choose.
    co_await game.WaitForHumanMove([this] { return _hasPlayed; });
}

void Turn::OfferTurn() {
    Game& game = Ctx;
    // The board can outlive the turn, so its drop handler checks this token before it touches the
    // object; a late drop lays nothing.
    std::weak_ptr<bool> alive = _turn.Alive();
    _turn.OfferButton(LabelOf(_offer.other.kind), [this] {
        ResetInteraction();
        Choose(_offer.other);
    });
    _turn.OfferDrop(*game.Board, [this, alive](Cards::Card& card) {
        if (!alive.expired())
            LayCard(card);
        return true;
    });
    _turn.Tint(_unacceptable);
    _turn.OfferCards(_acceptable, [this](Cards::Card& card) { LayCard(card); });
    _turn.StartTimer([this] { TimeOut(); });
}

bool Turn::IsWild(const Cards::Card& card) const {
    // While a demand is being answered, a card of the wild rank is laid as an ordinary Drop and no
    // suit is asked for.
    return !_offer.answering && card.Rank == Ctx.WildRank();
}

void Turn::LayCard(Cards::Card& card) {
    ResetInteraction();
    const Rules::Card code = Rules::MakeCard(card.Suit, card.Rank);
    if (!IsWild(card)) {
        Choose({MoveKind::Drop, code});
        return;
    }
    UI::SuitDialog* dialog = UI::SuitDialog::Instance();
    if (dialog == nullptr)
        return;
    std::weak_ptr<bool> alive = _turn.Alive();
    for (Cards::CardSuit suit : kDialogSuits) {
        Platform::Button* button = dialog->ButtonOf(suit);
        if (button == nullptr)
            continue;
        // The dialog is shared between turns, so earlier handlers must go, or one click would make
        // several choices.
        button->OnClick().Clear();
        button->OnClick().Subscribe([this, alive, code, suit] {
            if (alive.expired())
                return;
            if (UI::SuitDialog* shown = UI::SuitDialog::Existing())
                shown->Hide();
            ReleaseSuitButtons();
            Choose({MoveKind::DropWild, code, suit});
        });
    }
    // Remembered only once a question is open, which tells the destructor whether there is a
    // dialog to hide.
    _dialog = dialog;
    dialog->Show();
}

void Turn::ReleaseSuitButtons() {
    UI::SuitDialog* dialog = _dialog.Get();
    // Forgotten before the buttons are cleared, so a second call, such as the destructor's after a
    // click, does nothing.
    _dialog = nullptr;
    if (dialog == nullptr)
        return;
    for (Cards::CardSuit suit : kDialogSuits)
        if (Platform::Button* button = dialog->ButtonOf(suit))
            button->OnClick().Clear();
}

void Turn::TimeOut() {
    // Fetched before the reset; without such a card the time-out changes nothing.
    Cards::Card* card = _turn.LastCard();
    if (card == nullptr)
        return;
    ResetInteraction();
    const Rules::Card code = Rules::MakeCard(card->Suit, card->Rank);
    // Nobody is left to answer the dialog, so the game names the suit itself.
    if (IsWild(*card))
        Choose({MoveKind::DropWild, code, Ctx.TimeOutSuit()});
    else
        Choose({MoveKind::Drop, code});
}

void Turn::Choose(const Move& move) {
    Net::PropertySet write;
    try {
        // Decide throws for a move the rules refuse; it is then logged and nothing is written.
        write = Ctx.Decide(move);
    } catch (const std::exception& e) {
        Platform::Log::Error(std::string("Not a move at this turn: ") + e.what());
        return;
    }
    Ctx.WriteDecision(std::move(write));
    // Set last, because it releases the wait in Handle.
    _hasPlayed = true;
}

void Turn::ResetInteraction() {
    _turn.Reset();
    _turn.HideButton();
}

bool Turn::OthersConnected() {
    const Net::Room* room = nullptr;
    if (Net::RoomClient* client = Net::CallbackComponent::Client())
        room = client->CurrentRoom();
    // The local client is among the members, so 1 means alone and 2 means company; no client or no
    // room counts as alone.
    return room != nullptr && room->members.size() > 1;
}

}  // namespace Games::Shedding::States
