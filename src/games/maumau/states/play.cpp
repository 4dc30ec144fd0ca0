/*
 * Runs one decision of the player on turn and writes it to the room as a state plus its data; no
 * pile changes here. Handle splits the hand into playable and other cards, then either decides by
 * itself (bots, forced draws and penalties) or offers cards, button and timer to a human and
 * waits. Each path ends in SetProps, which writes the move and sets the flag the waiting routine
 * polls. After a draw or a penalty the state Play comes round again with HasTakenCard set.
 */
#include "games/maumau/states/play.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/rum.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "extensions/enumerable_extensions.hpp"
#include "games/maumau/game.hpp"
#include "games/maumau/states/state.hpp"
#include "net/callback_component.hpp"
#include "net/room.hpp"
#include "net/room_client.hpp"
#include "ui/suit_dialog.hpp"

namespace Games::Maumau::States {

namespace {

// Marks the controller as waiting in the play state for as long as the routine lives.
struct InPlayMark {
    Game& game;
    explicit InPlayMark(Game& g) : game(g) { game.InPlay = true; }
    ~InPlayMark() { game.InPlay = false; }
    // A copy's destructor would clear InPlay while the original routine is still running.
    InPlayMark(const InPlayMark&) = delete;
    InPlayMark& operator=(const InPlayMark&) = delete;
};

constexpr Cards::CardSuit kDialogSuits[] = {Cards::CardSuit::Spade, Cards::CardSuit::Heart,
                                            Cards::CardSuit::Diamond, Cards::CardSuit::Club};

}  // namespace

Play::Play(Game& ctx) : StateImpl(ctx), _turn(ctx) {}

// The click handlers on the suit dialog capture this state, so they are cleared before it goes.
Play::~Play() {
    ReleaseSuitButtons();
}

Platform::Routine Play::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || game.Board == nullptr ||
        game.Deck == nullptr)
        co_return;
    InPlayMark mark(game);
    player->ColorAsOnTurn();
    // WaitForLocalTurn reports through this flag whether this client decides; the others leave
    // here without writing a move.
    bool act = false;
    co_await game.WaitForLocalTurn(act);
    if (!act)
        co_return;

    _hasPlayed = false;
    const std::vector<Cards::Card*>& board = game.Board->Cards;
    const Cards::Card* top = board.empty() ? nullptr : board.back();
    const Cards::CardSuit chosen = game.ChosenSuit;
    _sevensPending = game.SevensPending();
    // With an empty board there is nothing to match, so the whole hand counts as acceptable.
    Extensions::EnumerableExtensions::Split(
        player->Hand->Cards,
        [&](const Cards::Card* card) {
            return top == nullptr || Rules::IsAcceptable(Game::FaceOf(*card), Game::FaceOf(*top),
                                                         chosen, _sevensPending);
        },
        _acceptable, _unacceptable);

    if (_sevensPending) {
        if (_acceptable.empty()) {
            // No seven to answer with: the penalty, without asking; at once when nobody
            // else in the room would watch the pause.
            if (player->PlaysAsBot() || OthersConnected())
                co_await Platform::Wait::Seconds(Core::Rum::BotTime());
            Surrend();
            co_return;
        }
        if (player->PlaysAsBot()) {
            co_await Platform::Wait::Seconds(Core::Rum::BotTime());
            // While sevens are pending only sevens are acceptable, so there is no jack to hold
            // back and the first card will do.
            Drop(*_acceptable.front());
            co_return;
        }
        OfferTurn(Localization::Action::TakePenalty, [this] { Surrend(); });
        // The button, the cards and the timer all lead to SetProps, which sets this flag and lets
        // the routine finish.
        co_await Platform::Wait::Until([this] { return _hasPlayed; });
        co_return;
    }

    if (_acceptable.empty()) {
        // Nothing fits: draw (or pass) without asking, for humans and bots alike; not for a
        // human under the advertisement shown between games.
        co_await Platform::Wait::Seconds(Core::Rum::BotTime());
        if (!player->Bot)
            co_await Platform::Wait::Until([] { return !Core::Rum::AdHoldsTurn(); });
        TakeOrPass();
        co_return;
    }
    if (player->PlaysAsBot()) {
        co_await Platform::Wait::Seconds(Core::Rum::BotTime());
        BotMove();
        co_return;
    }
    // CanTake picks the label here, and TakeOrPass asks it again on the click to choose the move.
    OfferTurn(CanTake() ? Localization::Action::Draw : Localization::Action::Pass,
              [this] { TakeOrPass(); });
    co_await Platform::Wait::Until([this] { return _hasPlayed; });
}

bool Play::OthersConnected() {
    const Net::Room* room = nullptr;
    if (Net::RoomClient* client = Net::CallbackComponent::Client())
        room = client->CurrentRoom();
    // The local client is a member too, so one member means nobody else is watching.
    return room != nullptr && room->members.size() > 1;
}

void Play::OfferTurn(Localization::Action action, std::function<void()> altAction) {
    Game& game = Ctx;
    // A drop can arrive after the turn is gone; the token is therefore tested before this state is
    // touched.
    std::weak_ptr<bool> alive = _turn.Alive();
    _turn.OfferButton(action, [this, altAction] {
        // The timer and the card handlers end first, so none of them can add a second move to the
        // one the button makes.
        ResetInteraction();
        altAction();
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

void Play::LayCard(Cards::Card& card) {
    ResetInteraction();
    // Pending sevens rule out jacks, so an answering card never needs the suit dialog.
    if (_sevensPending || !Rules::IsJack(Game::FaceOf(card))) {
        Drop(card);
        return;
    }
    UI::SuitDialog* dialog = UI::SuitDialog::Instance();
    if (dialog == nullptr)
        return;
    std::weak_ptr<bool> alive = _turn.Alive();
    // The choice may take a while, so the card is held by a reference that is tested again on the
    // click.
    Platform::Ref<Cards::Card> target(&card);
    for (Cards::CardSuit suit : kDialogSuits) {
        Platform::Button* button = dialog->ButtonOf(suit);
        if (button == nullptr)
            continue;
        // Handlers left from an earlier use would otherwise run beside the new one.
        button->OnClick().Clear();
        button->OnClick().Subscribe([this, alive, target, suit] {
            if (alive.expired())
                return;
            if (UI::SuitDialog* shown = UI::SuitDialog::Existing())
                shown->Hide();
            ReleaseSuitButtons();
            if (target)
                DropJack(*target, suit);
        });
    }
    // Remembered so that ReleaseSuitButtons can find the handlers again, from a click or from the
    // destructor.
    _dialog = dialog;
    dialog->Show();
}

void Play::ReleaseSuitButtons() {
    UI::SuitDialog* dialog = _dialog.Get();
    // Forgetting the dialog makes a second call harmless: the click releases the buttons, and the
    // destructor then finds nothing to do.
    _dialog = nullptr;
    if (dialog == nullptr)
        return;
    for (Cards::CardSuit suit : kDialogSuits)
        if (Platform::Button* button = dialog->ButtonOf(suit))
            button->OnClick().Clear();
}

bool Play::CanTake() const {
    // Refill leaves the top card lying, so it needs two board cards. With an empty deck, a board
    // of one means pass, while a board of two yields one card to draw.
    return !Ctx.HasTakenCard && (!Ctx.Deck->Cards.empty() || Ctx.Board->Cards.size() >= 2);
}

void Play::TakeOrPass() {
    if (CanTake())
        Take();
    else
        Pass();
}

// Needs a non-empty _acceptable, which Handle has checked. The faces keep the order of
// _acceptable, so the index fits both lists: for a jack and then a nine it is 1 and the nine is
// laid; for jacks alone it is 0 and a suit is named.
void Play::BotMove() {
    std::vector<Rules::Face> faces;
    for (const Cards::Card* card : _acceptable)
        faces.push_back(Game::FaceOf(*card));
    const Cards::Card& card = *_acceptable[Rules::BotCardIndex(faces)];
    if (!Rules::IsJack(Game::FaceOf(card))) {
        Drop(card);
        return;
    }
    DropJack(card, BotSuit());
}

// The jack about to be laid still lies in the hand and is counted with its own suit.
Cards::CardSuit Play::BotSuit() const {
    std::vector<Rules::Face> hand;
    for (const Cards::Card* c : Ctx.CurrentPlayer->Hand->Cards)
        hand.push_back(Game::FaceOf(*c));
    return Rules::BotSuit(hand);
}

void Play::TimeOut() {
    // The player is away: the last playable card, and for a jack the suit the bot's rule
    // names, so that the table does not wait for good on the suit dialog.
    Cards::Card* card = _turn.LastCard();
    if (card == nullptr)
        return;
    ResetInteraction();
    // An answer to pending sevens is a seven, so it goes straight to Drop.
    if (!_sevensPending && Rules::IsJack(Game::FaceOf(*card)))
        DropJack(*card, BotSuit());
    else
        Drop(*card);
}

// Only the name travels; Dropped looks it up in the hand of CurrentPlayer and moves the card.
void Play::Drop(const Cards::Card& handCard) {
    SetProps({{Game::PropState, static_cast<int>(State::Dropped)},
              {Game::PropDropCard, handCard.Owner().Name()}});
}

void Play::DropJack(const Cards::Card& handJackCard, Cards::CardSuit handJackSuit) {
    SetProps({{Game::PropState, static_cast<int>(State::DroppedJack)},
              {Game::PropDropCard, handJackCard.Owner().Name()},
              {Game::PropChosenSuit, static_cast<int>(handJackSuit)}});
}

void Play::Take() {
    SetProps({{Game::PropState, static_cast<int>(State::Taken)}});
}

void Play::Surrend() {
    SetProps({{Game::PropState, static_cast<int>(State::Surrended)}});
}

void Play::Pass() {
    SetProps({{Game::PropState, static_cast<int>(State::Passed)}});
}

// The draw flag is cleared by the move after the draw. Take finds it false and adds nothing; Taken
// sets it; the following lay or pass finds it true and writes PropTaken as false along with the
// move.
void Play::SetProps(Net::PropertySet props) {
    if (Ctx.HasTakenCard) {
        Ctx.HasTakenCard = false;
        props[Game::PropTaken] = false;
    }
    Ctx.WriteDecision(std::move(props));
    // Set after the write, so a waiting Handle cannot finish before the move has been handed over.
    _hasPlayed = true;
}

void Play::ResetInteraction() {
    _turn.Reset();
    _turn.HideButton();
}

}  // namespace Games::Maumau::States
