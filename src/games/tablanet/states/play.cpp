/*
 * Runs one turn and writes its move through Decide, where the bot's choice, a hand card dropped or
 * clicked and the timer's card all meet. For a human, OfferTurn installs the handlers and returns,
 * and Handle then waits until Decide has set _hasPlayed. Clicks on the board only build the
 * selection; it is judged when a hand card is chosen. The handlers can outlive this state, so they
 * test a token before they touch it.
 */
#include "games/tablanet/states/play.hpp"

#include <algorithm>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/clickable.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "games/in_play_mark.hpp"
#include "games/tablanet/game.hpp"
#include "games/tablanet/states/colors.hpp"
#include "games/tablanet/states/state.hpp"
#include "utils/g_random.hpp"

namespace Games::Tablanet::States {

namespace {}  // namespace

Play::Play(Game& ctx) : StateImplOf(ctx), _turn(ctx) {}

Play::~Play() = default;

Platform::Routine Play::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || game.Board == nullptr)
        co_return;
    // A local of the coroutine: it lives across the waits below and ends at whichever co_return
    // finishes the turn.
    InPlayMark mark(game);
    player->ColorAsOnTurn();
    bool act = false;
    // The answer comes back in act; when it is false, this client leaves the decision to another
    // and is done.
    co_await game.WaitForLocalTurn(act);
    if (!act)
        co_return;

    _hasPlayed = false;
    _selectedBoardCards.clear();
    if (player->Hand->Cards.empty())
        co_return;  // nothing to play: a room written by someone else
    // A bot gets no handlers or timer, so this path has nothing to reset.
    if (player->PlaysAsBot()) {
        co_await Platform::Wait::Seconds(Core::RoomTable::BotTime());
        BotMove();
        co_return;
    }
    OfferTurn();
    co_await Ctx.WaitForHumanMove([this] { return _hasPlayed; });
}

void Play::OfferTurn() {
    Game& game = Ctx;
    // The handlers capture this and may fire after the state is destroyed. The weak token expires
    // with _turn, so testing it first keeps them off dead members.
    std::weak_ptr<bool> alive = _turn.Alive();
    auto onDrop = [this, alive](Cards::Card& card) {
        if (alive.expired())
            return false;
        // Only an accepted card ends the interaction. After a refusal the handlers, the selection
        // and the running timer stay for another try.
        const bool played = OnHandCardSelected(card);
        if (played)
            ResetInteraction();
        return played;
    };

    _turn.OfferDrop(*game.Board, onDrop);

    for (Cards::Card* card : game.Board->Cards) {
        auto* click = card->Owner().AddComponent<Cards::Clickable>();
        // A Ref, so that a click does nothing once the card itself is gone.
        Platform::Ref<Cards::Card> target(card);
        click->OnClickCb = [this, alive, target] {
            if (!alive.expired() && target)
                OnBoardCardSelected(*target);
        };
        _boardClicks.emplace_back(click);
    }

    // A click takes the same path as a drop; only the drop target needs the returned bool.
    _turn.OfferCards(game.CurrentPlayer->Hand->Cards,
                     [onDrop](Cards::Card& card) { onDrop(card); });
    _turn.StartTimer([this] { OnTimeOut(); });
}

void Play::OnTimeOut() {
    // Copied: each deselection changes the selection.
    const std::vector<Cards::Card*> selected = _selectedBoardCards;
    // Selecting a selected card again takes it out and restores its colour.
    for (Cards::Card* card : selected)
        OnBoardCardSelected(*card);
    // The selection must be empty by now. With cards left in it, the last hand card would be
    // judged as a capture and could be refused, leaving the turn open.
    _turn.ClickLastCard();
}

bool Play::OnHandCardSelected(Cards::Card& dropCard) {
    const std::vector<RuleCard> selected = FacesOf(_selectedBoardCards);
    switch (::Rules::Tablanet::CaptureRules::JudgeHandCard(FaceOf(dropCard), selected)) {
        case ::Rules::Tablanet::HandCardMove::Give:
            Give(dropCard);
            return true;
        case ::Rules::Tablanet::HandCardMove::Take: {
            // Empties the selection before the move is written and keeps the cards in a local for
            // Take.
            const std::vector<Cards::Card*> taken = std::exchange(_selectedBoardCards, {});
            Take(dropCard, taken);
            return true;
        }
        case ::Rules::Tablanet::HandCardMove::Refused:
            break;
    }
    Ctx.ShowIllegalMove();
    return false;
}

void Play::OnBoardCardSelected(Cards::Card& card) {
    // Works as a toggle and keeps the order of the rest: with 5, 8 and 3 selected, a second click
    // on the 8 leaves 5 and 3.
    auto found = std::find(_selectedBoardCards.begin(), _selectedBoardCards.end(), &card);
    if (found != _selectedBoardCards.end()) {
        card.SetColor(kNormal);
        _selectedBoardCards.erase(found);
    } else {
        card.SetColor(kSelected);
        _selectedBoardCards.push_back(&card);
    }
}

void Play::BotMove() {
    // Without a position nothing is written, and Handle still ends the bot's turn.
    if (const auto position = Ctx.Table.Entering(static_cast<int>(State::Play)))
        Decide(::Rules::Tablanet::Bot(*position, Utils::GRandom::Instance()));
}

void Play::Give(const Cards::Card& handCard) {
    Decide(
        {::Rules::Tablanet::MoveKind::Give, ::Rules::MakeCard(handCard.Suit, handCard.Rank), {}});
}

void Play::Take(const Cards::Card& handCard, const std::vector<Cards::Card*>& boardCards) {
    ::Rules::Tablanet::Move take{
        ::Rules::Tablanet::MoveKind::Take, ::Rules::MakeCard(handCard.Suit, handCard.Rank), {}};
    for (const Cards::Card* card : boardCards)
        take.captured.PushBack(::Rules::MakeCard(card->Suit, card->Rank));
    Decide(take);
}

void Play::Decide(const ::Rules::Tablanet::Move& move) {
    // The position is fetched when the move is written, not when the turn was offered.
    if (const auto position = Ctx.Table.Entering(static_cast<int>(State::Play)))
        Ctx.Table.Decide(*position, move);
    // Set even if there was no position to write from, since Handle waits on this flag and the
    // handlers may already be removed.
    _hasPlayed = true;
}

void Play::ResetInteraction() {
    _turn.Reset();
    // A click component that is already destroyed tests false and is skipped. Emptying the list
    // afterwards leaves a second call nothing to destroy.
    for (auto& click : _boardClicks)
        if (click)
            Platform::GameObject::Destroy(click.Get());
    _boardClicks.clear();
}

}  // namespace Games::Tablanet::States
