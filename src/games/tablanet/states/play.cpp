#include "games/tablanet/states/play.hpp"

#include <algorithm>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/clickable.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "games/tablanet/game.hpp"
#include "games/tablanet/rules/bot_rules.hpp"
#include "games/tablanet/states/colors.hpp"
#include "games/tablanet/states/state.hpp"
#include "utils/g_random.hpp"

namespace Games::Tablanet::States {

namespace {

// Marks the controller as waiting in the play state for as long as the routine lives.
struct InPlayMark {
    Game& game;
    explicit InPlayMark(Game& g) : game(g) { game.InPlay = true; }
    ~InPlayMark() { game.InPlay = false; }
    InPlayMark(const InPlayMark&) = delete;
    InPlayMark& operator=(const InPlayMark&) = delete;
};

}  // namespace

Play::Play(Game& ctx) : StateImplOf(ctx), _turn(ctx) {}

Play::~Play() = default;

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

    _hasPlayed = false;
    _selectedBoardCards.clear();
    if (player->Hand->Cards.empty())
        co_return;  // nothing to play: a room written by someone else
    if (player->PlaysAsBot()) {
        co_await Platform::Wait::Seconds(Core::RoomTable::BotTime());
        BotMove();
        co_return;
    }
    OfferTurn();
    co_await Platform::Wait::Until([this] { return _hasPlayed; });
}

void Play::OfferTurn() {
    Game& game = Ctx;
    std::weak_ptr<bool> alive = _turn.Alive();
    auto onDrop = [this, alive](Cards::Card& card) {
        if (alive.expired())
            return false;
        const bool played = OnHandCardSelected(card);
        if (played)
            ResetInteraction();
        return played;
    };

    _turn.OfferDrop(*game.Board, onDrop);

    for (Cards::Card* card : game.Board->Cards) {
        auto* click = card->Owner().AddComponent<Cards::Clickable>();
        Platform::Ref<Cards::Card> target(card);
        click->OnClickCb = [this, alive, target] {
            if (!alive.expired() && target)
                OnBoardCardSelected(*target);
        };
        _boardClicks.emplace_back(click);
    }

    _turn.OfferCards(game.CurrentPlayer->Hand->Cards,
                     [onDrop](Cards::Card& card) { onDrop(card); });
    _turn.StartTimer([this] { OnTimeOut(); });
}

void Play::OnTimeOut() {
    // Copied: each deselection changes the selection.
    const std::vector<Cards::Card*> selected = _selectedBoardCards;
    for (Cards::Card* card : selected)
        OnBoardCardSelected(*card);
    _turn.ClickLastCard();
}

bool Play::OnHandCardSelected(Cards::Card& dropCard) {
    const std::vector<RuleCard> selected = Game::ToRuleCards(_selectedBoardCards);
    switch (Rules::JudgeHandCard(Game::ToRuleCard(dropCard), selected)) {
        case HandCardMove::Give:
            Give(dropCard);
            return true;
        case HandCardMove::Take: {
            const std::vector<Cards::Card*> taken = std::exchange(_selectedBoardCards, {});
            Take(dropCard, taken);
            return true;
        }
        case HandCardMove::Refused:
            break;
    }
    Ctx.ShowIllegalMove();
    return false;
}

void Play::OnBoardCardSelected(Cards::Card& card) {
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
    Game& game = Ctx;
    const std::vector<Cards::Card*>& hand = game.CurrentPlayer->Hand->Cards;
    const std::vector<Cards::Card*>& board = game.Board->Cards;
    const Tablanet::BotMove move =
        BotRules::GetBotMove(Game::ToRuleCards(hand), Game::ToRuleCards(board), game.TurnTime,
                             [] { return Utils::GRandom::Instance().Sample(); });
    if (!move.take) {
        Give(*hand.at(move.giveIndex));
        return;
    }
    std::vector<Cards::Card*> taken;
    for (std::size_t index : move.take->boardIndices)
        taken.push_back(board.at(index));
    Take(*hand.at(move.take->handIndex), taken);
}

void Play::Give(const Cards::Card& handCard) {
    SetProps({{Game::PropState, static_cast<int>(State::Given)},
              {Game::PropHandCard, handCard.Owner().Name()}});
}

void Play::Take(const Cards::Card& handCard, const std::vector<Cards::Card*>& boardCards) {
    Net::Value::Strings names;
    names.reserve(boardCards.size());
    for (const Cards::Card* card : boardCards)
        names.push_back(card->Owner().Name());
    SetProps({{Game::PropState, static_cast<int>(State::Taken)},
              {Game::PropHandCard, handCard.Owner().Name()},
              {Game::PropBoardCards, std::move(names)}});
}

void Play::SetProps(Net::PropertySet props) {
    Ctx.WriteDecision(std::move(props));
    _hasPlayed = true;
}

void Play::ResetInteraction() {
    _turn.Reset();
    for (auto& click : _boardClicks)
        if (click)
            Platform::GameObject::Destroy(click.Get());
    _boardClicks.clear();
}

}  // namespace Games::Tablanet::States
