#include "games/remi/states/play.hpp"

#include <algorithm>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/droppable.hpp"
#include "core/player.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "games/in_play_mark.hpp"
#include "games/remi/game.hpp"
#include "games/remi/states/state.hpp"

namespace Games::Remi::States {

namespace {

// How far a selected hand card stands out of the hand.
constexpr float kRaise = 24;

void Raise(Cards::Card& card, float by) {
    auto& transform = card.Owner().Transform();
    Platform::Vec2 at = transform.AnchoredPosition();
    at.y += by;
    transform.SetAnchoredPosition(at);
}

}  // namespace

Play::Play(Game& ctx) : StateImpl(ctx), _turn(ctx) {}

Play::~Play() {
    for (auto& card : _selected)
        if (card)
            Raise(*card, -kRaise);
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
    if (player->PlaysAsBot()) {
        PlayAsBot();
        co_return;
    }
    _hasPlayed = false;
    OfferTurn();
    co_await Ctx.WaitForHumanMove([this] { return _hasPlayed; });
    ResetInteraction();
}

std::vector<int> Play::HandIndices(const std::vector<const Cards::Card*>& cards) const {
    const auto& hand = Ctx.CurrentPlayer->Hand->Cards;
    std::vector<int> at;
    for (const Cards::Card* card : cards)
        at.push_back(static_cast<int>(std::find(hand.begin(), hand.end(), card) - hand.begin()));
    return at;
}

void Play::Write(int meld, const std::vector<const Cards::Card*>& cards) {
    std::vector<std::string> names;
    for (const Cards::Card* card : cards)
        names.push_back(card->Owner().Name());
    Ctx.WriteDecision({{Game::PropState, static_cast<int>(State::Played)},
                       {Game::PropMeld, meld},
                       {Game::PropPlayCards, names}});
    _hasPlayed = true;
}

void Play::PlayAsBot() {
    Game& game = Ctx;
    const auto& hand = game.CurrentPlayer->Hand->Cards;
    const std::vector<MeldCard> faces = Game::ToMeldCards(hand);
    const std::optional<int> keep = game.BoardCardAt();
    const int handSize = static_cast<int>(hand.size());
    const int melds = game.MeldCount();
    if (melds < Game::kMaxMelds)
        for (const std::vector<int>& at : Melds::MeldsIn(faces))
            if (Melds::LeavesADiscard(handSize, at, keep)) {
                std::vector<const Cards::Card*> cards;
                for (int i : at)
                    cards.push_back(hand[static_cast<std::size_t>(i)]);
                Write(melds, cards);
                return;
            }
    for (int i = 0; i < handSize; ++i)
        for (int m = 0; m < melds; ++m) {
            const std::vector<int> one{i};
            if (Melds::LayOff(Game::ToMeldCards(game.Melds[static_cast<std::size_t>(m)]->Cards),
                              faces[static_cast<std::size_t>(i)]) &&
                Melds::LeavesADiscard(handSize, one, keep)) {
                Write(m, {hand[static_cast<std::size_t>(i)]});
                return;
            }
        }
    const int discard = Melds::DiscardChoice(faces, keep, game.DiscardsMade.Visit(game.Position()));
    if (discard >= 0)
        Write(-1, {hand[static_cast<std::size_t>(discard)]});
    else
        Platform::Log::Error("Play: the bot has nothing to play from " + std::to_string(handSize) +
                             " cards");
}

bool Play::TryMeld(const std::vector<Cards::Card*>& cards) {
    Game& game = Ctx;
    const std::vector<const Cards::Card*> played(cards.begin(), cards.end());
    const int melds = game.MeldCount();
    if (melds >= Game::kMaxMelds || !Melds::AsMeld(Game::ToMeldCards(cards)) ||
        !Melds::LeavesADiscard(static_cast<int>(game.CurrentPlayer->Hand->Cards.size()),
                               HandIndices(played), game.BoardCardAt())) {
        Game::ShowIllegalMove();
        return false;
    }
    ResetInteraction();
    Write(melds, played);
    return true;
}

bool Play::TryLayOff(Cards::Card& card, int meld) {
    Game& game = Ctx;
    if (meld >= game.MeldCount() ||
        !Melds::LayOff(Game::ToMeldCards(game.Melds[static_cast<std::size_t>(meld)]->Cards),
                       Game::ToMeldCard(card)) ||
        !Melds::LeavesADiscard(static_cast<int>(game.CurrentPlayer->Hand->Cards.size()),
                               HandIndices({&card}), game.BoardCardAt())) {
        Game::ShowIllegalMove();
        return false;
    }
    ResetInteraction();
    Write(meld, {&card});
    return true;
}

bool Play::TryDiscard(Cards::Card& card) {
    if (card.Owner().Name() == Ctx.BoardCard) {
        Game::ShowIllegalMove();
        return false;
    }
    ResetInteraction();
    Write(-1, {&card});
    return true;
}

void Play::DiscardOnTimeOut() {
    Game& game = Ctx;
    const auto& hand = game.CurrentPlayer->Hand->Cards;
    const Net::PropertySet& room = Game::RoomProperties();
    const auto found = room.find(Game::PropTookCard);
    const std::string taken = found != room.end() && found->second.Kind() == Net::ValueKind::String
                                  ? found->second.AsString()
                                  : std::string();
    Cards::Card* card = nullptr;
    for (Cards::Card* c : hand)
        if (c->Owner().Name() == taken && taken != game.BoardCard)
            card = c;
    for (auto it = hand.rbegin(); card == nullptr && it != hand.rend(); ++it)
        if ((*it)->Owner().Name() != game.BoardCard)
            card = *it;
    if (card != nullptr) {
        ResetInteraction();
        Write(-1, {card});
    }
}

void Play::Toggle(Cards::Card& card) {
    auto it = std::find_if(_selected.begin(), _selected.end(),
                           [&](const Platform::Ref<Cards::Card>& c) { return c.Get() == &card; });
    if (it != _selected.end() && _selected.size() == 1) {
        // The only selected card clicked again goes to the board.
        TryDiscard(card);
        return;
    }
    if (it != _selected.end()) {
        _selected.erase(it);
        Raise(card, -kRaise);
    } else {
        _selected.emplace_back(&card);
        Raise(card, kRaise);
    }
}

void Play::OfferTurn() {
    Game& game = Ctx;
    std::weak_ptr<bool> alive = _turn.Alive();
    _turn.OfferDrop(*game.Board, [this, alive](Cards::Card& card) {
        return !alive.expired() && TryDiscard(card);
    });
    for (int m = 0; m < game.MeldCount(); ++m) {
        auto* drop =
            game.Melds[static_cast<std::size_t>(m)]->Owner().AddComponent<Cards::Droppable>();
        drop->OnDropCb = [this, alive, m](Cards::Card& card) {
            return !alive.expired() && TryLayOff(card, m);
        };
        _meldDrops.emplace_back(drop);
    }
    _turn.OfferCards(game.CurrentPlayer->Hand->Cards, [this](Cards::Card& card) { Toggle(card); });
    _turn.OfferButton(Localization::Action::Meld, [this] {
        std::vector<Cards::Card*> cards;
        for (auto& card : _selected)
            if (card)
                cards.push_back(card.Get());
        TryMeld(cards);
    });
    // The take and the plays before this one used part of the turn's time.
    _turn.StartTimer([this] { DiscardOnTimeOut(); }, game.TurnSpent);
}

void Play::ResetInteraction() {
    Ctx.NoteTurnSpent();
    _turn.Reset();
    _turn.HideButton();
    for (auto& drop : _meldDrops)
        if (drop)
            drop->DestroySelf();
    _meldDrops.clear();
}

}  // namespace Games::Remi::States
