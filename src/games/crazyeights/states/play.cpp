/*
 * Runs one turn: it waits until this client has to act, sorts the hand into cards that fit the
 * board and cards that do not, and then lets the bot rule or the local human choose. Whatever the
 * choice, it ends in SetProps, which writes the next state for the room; the cards themselves are
 * moved by the state that follows. The buttons, drops and timer of a human's turn belong to _turn,
 * and the handlers of the suit dialog are released apart from it.
 */
#include "games/crazyeights/states/play.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/rum.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "extensions/enumerable_extensions.hpp"
#include "games/crazyeights/game.hpp"
#include "games/crazyeights/states/state.hpp"
#include "ui/suit_dialog.hpp"

namespace Games::CrazyEights::States {

namespace {

// Marks the controller as waiting in the play state for as long as the routine lives.
struct InPlayMark {
    Game& game;
    // The destructor clears the flag on every way out of the routine, also when it is destroyed
    // while still waiting.
    explicit InPlayMark(Game& g) : game(g) { game.InPlay = true; }
    ~InPlayMark() { game.InPlay = false; }
    // A copy would clear InPlay when it dies, though the first mark still stands.
    InPlayMark(const InPlayMark&) = delete;
    InPlayMark& operator=(const InPlayMark&) = delete;
};

}  // namespace

Play::Play(Game& ctx) : StateImpl(ctx), _turn(ctx) {}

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
    bool act = false;
    co_await game.WaitForLocalTurn(act);
    // False means another state is already queued, so the turn has been decided elsewhere and
    // nothing may be written here.
    if (!act)
        co_return;

    _hasPlayed = false;
    const std::vector<Cards::Card*>& board = game.Board->Cards;
    const Cards::Card* top = board.empty() ? nullptr : board.back();
    const Cards::CardSuit chosen = game.ChosenSuit;
    Extensions::EnumerableExtensions::Split(
        player->Hand->Cards,
        [&](const Cards::Card* card) {
            // On an empty board every card fits.
            return top == nullptr ||
                   Rules::IsAcceptable(Game::FaceOf(*card), Game::FaceOf(*top), chosen);
        },
        _acceptable, _unacceptable);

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
    OfferTurn();
    co_await Platform::Wait::Until([this] { return _hasPlayed; });
}

void Play::OfferTurn() {
    Game& game = Ctx;
    // The drop handler can be called after the turn is over, so it tests this token before it
    // touches the state through this.
    std::weak_ptr<bool> alive = _turn.Alive();
    _turn.OfferButton(CanTake() ? Localization::Action::Draw : Localization::Action::Pass, [this] {
        ResetInteraction();
        TakeOrPass();
    });
    _turn.OfferDrop(*game.Board, [this, alive](Cards::Card& card) {
        if (!alive.expired())
            LayCard(card);
        return true;
    });
    // Cards that do not fit are only tinted; click handlers go to the acceptable ones alone.
    _turn.Tint(_unacceptable);
    _turn.OfferCards(_acceptable, [this](Cards::Card& card) { LayCard(card); });
    _turn.StartTimer([this] { TimeOut(); });
}

// Only a plain card is written here. An eight opens the dialog, and the write comes from the click
// on a suit.
void Play::LayCard(Cards::Card& card) {
    ResetInteraction();
    if (!Rules::IsEight(Game::FaceOf(card))) {
        Drop(card);
        return;
    }
    UI::SuitDialog* dialog = UI::SuitDialog::Instance();
    if (dialog == nullptr)
        return;
    std::weak_ptr<bool> alive = _turn.Alive();
    Platform::Ref<Cards::Card> target(&card);
    for (Cards::CardSuit suit : {Cards::CardSuit::Spade, Cards::CardSuit::Heart,
                                 Cards::CardSuit::Diamond, Cards::CardSuit::Club}) {
        Platform::Button* button = dialog->ButtonOf(suit);
        if (button == nullptr)
            continue;
        // Handlers left from an earlier eight are dropped first, so that one click cannot lay two
        // cards.
        button->OnClick().Clear();
        button->OnClick().Subscribe([this, alive, target, suit] {
            if (alive.expired())
                return;
            if (UI::SuitDialog* shown = UI::SuitDialog::Existing())
                shown->Hide();
            ReleaseSuitButtons();
            if (target)
                DropEight(*target, suit);
        });
    }
    _dialog = dialog;
    dialog->Show();
}

void Play::ReleaseSuitButtons() {
    // The reference is taken out and emptied first, so a second call, such as the one from the
    // destructor, finds nothing to do.
    UI::SuitDialog* dialog = _dialog.Get();
    _dialog = nullptr;
    if (dialog == nullptr)
        return;
    for (Cards::CardSuit suit : {Cards::CardSuit::Spade, Cards::CardSuit::Heart,
                                 Cards::CardSuit::Diamond, Cards::CardSuit::Club})
        if (Platform::Button* button = dialog->ButtonOf(suit))
            button->OnClick().Clear();
}

bool Play::CanTake() const {
    // The board's top card has to stay, so an empty deck needs at least two board cards: with one
    // the player passes, with two a single card can be recycled and drawn.
    return !Ctx.Deck->Cards.empty() || Ctx.Board->Cards.size() >= 2;
}

void Play::TakeOrPass() {
    if (CanTake())
        Take();
    else
        Pass();
}

void Play::BotMove() {
    std::vector<Rules::Face> faces;
    for (const Cards::Card* card : _acceptable)
        faces.push_back(Game::FaceOf(*card));
    // The faces were collected in the order of _acceptable, so the index the rule returns fits
    // both lists. The list must not be empty; Handle has dealt with that case before.
    const Cards::Card& card = *_acceptable[Rules::BotCardIndex(faces)];
    if (!Rules::IsEight(Game::FaceOf(card))) {
        Drop(card);
        return;
    }
    DropEight(card, Ctx.BotSuit());
}

void Play::TimeOut() {
    // The player is away: the last playable card, and for an eight the suit the bot's rule
    // names, so that the table does not wait for good on the suit dialog.
    Cards::Card* card = _turn.LastCard();
    // Fetched before ResetInteraction, which resets the _turn that names the card.
    if (card == nullptr)
        return;
    ResetInteraction();
    if (Rules::IsEight(Game::FaceOf(*card)))
        DropEight(*card, Ctx.BotSuit());
    else
        Drop(*card);
}

void Play::Drop(const Cards::Card& handCard) {
    SetProps({{Game::PropState, static_cast<int>(State::Dropped)},
              {Game::PropDropCard, handCard.Owner().Name()}});
}

void Play::DropEight(const Cards::Card& handCard, Cards::CardSuit choosenSuit) {
    SetProps({{Game::PropState, static_cast<int>(State::DroppedEight)},
              {Game::PropDropCard, handCard.Owner().Name()},
              {Game::PropChosenSuit, static_cast<int>(choosenSuit)}});
}

void Play::Take() {
    SetProps({{Game::PropState, static_cast<int>(State::Taken)}});
}

void Play::Pass() {
    SetProps({{Game::PropState, static_cast<int>(State::Passed)}});
}

void Play::SetProps(Net::PropertySet props) {
    Ctx.WriteDecision(std::move(props));
    // This flag releases the wait at the end of Handle for a human's turn; bot moves and forced
    // draws do not wait for it.
    _hasPlayed = true;
}

void Play::ResetInteraction() {
    _turn.Reset();
    _turn.HideButton();
}

}  // namespace Games::CrazyEights::States
