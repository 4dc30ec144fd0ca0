/*
 * Supplies a complete small card game that runs on the real game frame, so that tests can watch
 * turns, bots and endings. A state does its work on the client's own cards and then writes the
 * outcome to the room together with the number of the next state. That change comes back through
 * CreateState, which builds the next state from the values that came with it. CurrentPlayer
 * carries the turn from one state to another, and the fields of Game record for the tests what
 * this client did.
 */
#pragma once

// A small game on the frame, for the tests: eight cards, two to each hand, each player in turn
// lays its first card on the board; when the hands are empty the last player to lay wins a
// point and the next game starts.
//   0 Start      every client proposes a seed
//   1 Deal       shuffle from the seed, deal, first turn to seat 0
//   2 Play       decision: the player on turn (its client, or the master for a bot) lays a card
//   3 Dropped    the card moves; the next turn, or the end
//   4 End        gather, award, next game

#include <memory>
#include <string>
#include <vector>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "core/rum.hpp"
#include "engine/routine.hpp"
#include "extensions/list_extensions.hpp"
#include "games/game_base.hpp"
#include "utils/g_random.hpp"
#include "utils/subtractive_random.hpp"

namespace Tiny {

// The numbers travel in the room's state property and index the table in StateName, so a new or
// moved state must be changed in both places and in CreateState.
enum class State { Start = 0, Deal = 1, Play = 2, Dropped = 3, End = 4 };

// Makes the cards 0-0 to 0-7, just enough for two rounds at a table of four; with two players four
// cards stay in the deck.
inline Net::PropertySet InitialProps() {
    Net::Value::Strings deck;
    for (int rank = 0; rank < 8; ++rank)
        deck.push_back("0-" + std::to_string(rank));
    return {{"step", 0}, {"state", 0}, {"current", 0}, {"Deck", deck}};
}

class Game;
using StateImpl = Games::StateImplOf<Game>;

class Game : public Games::GameBase {
  public:
    // What this client saw, for the tests.
    std::vector<int> seedsDealt;
    // Raised only when the End routine has run through, so a wait on it also covers the pause and
    // the gathering moves.
    int endsPlayed = 0;
    // Steps of the bot moves this client wrote.
    std::vector<int> botWrites;
    // Decision hook: humans lay at once unless the test holds them.
    bool holdHumans = false;

    std::unique_ptr<Games::StateImpl> CreateState(int state,
                                                  const Net::PropertySet& changed) override;
    std::string StateName(int state) const override {
        static const char* names[] = {"Start", "Deal", "Play", "Dropped", "End"};
        return state >= 0 && state < 5 ? names[state] : std::to_string(state);
    }
};

class Start : public StateImpl {
  public:
    using StateImpl::StateImpl;
    Platform::Routine Handle() override {
        Ctx.TrySetProperties({{"state", static_cast<int>(State::Deal)},
                              {"seed", Utils::GRandom::Instance().Next()}});
        // Nothing is awaited here, but without this keyword the function would not be a coroutine
        // and could not return a Routine this way.
        co_return;
    }
};

class Deal : public StateImpl {
  public:
    Deal(Game& ctx, int seed) : StateImpl(ctx), _seed(seed) {}
    Platform::Routine Handle() override {
        Ctx.seedsDealt.push_back(_seed);
        // A private generator made from the room's seed, not the client's global one: clients that
        // start from the same deck order then get the same shuffle.
        Utils::SubtractiveRandom random(_seed);
        auto& deck = Ctx.Deck->Cards;
        Extensions::ListExtensions::Shuffle(deck, random);
        Net::PropertySet props;
        std::vector<Platform::Routine> moves;
        // One card to each player per round: with four players, seat 0 gets the first and fifth
        // card of the shuffled deck. The deal depends on the order of Players, so that must agree
        // between clients.
        for (int round = 0; round < 2; ++round) {
            for (Core::Player* player : Core::RoomTable::Players()) {
                // The deck must hold at least two cards per player, because front on an empty deck
                // is undefined.
                Cards::Card* card = deck.front();
                deck.erase(deck.begin());
                // The lists change at once and the movement follows later, so the properties built
                // below already describe the finished deal.
                player->Hand->Cards.push_back(card);
                moves.push_back(card->MoveTo(*player->Hand));
            }
        }
        for (Core::Player* player : Core::RoomTable::Players())
            Extensions::PropertySetExtensions::Add(props, *player->Hand);
        Extensions::PropertySetExtensions::Add(props, *Ctx.Deck);
        props["state"] = static_cast<int>(State::Play);
        props["current"] = 0;
        Ctx.CurrentPlayer = Core::RoomTable::Players()[0];
        // Sent before the moves are awaited, so the room need not wait for this client's
        // animation.
        Ctx.TrySetProperties(props);
        co_await Ctx.RunSequentially(std::move(moves));
    }

  private:
    int _seed;
};

class Play : public StateImpl {
  public:
    using StateImpl::StateImpl;
    Platform::Routine Handle() override {
        bool act = false;
        // Fills act through a reference; it stays false where another client has to make this
        // move, and the state ends without writing.
        co_await Ctx.WaitForLocalTurn(act);
        if (!act)
            co_return;
        Core::Player* player = Ctx.CurrentPlayer;
        if (player->Bot) {
            co_await Platform::Wait::Seconds(Core::RoomTable::BotTime());
            // Another client may have made the move during the wait. A queued state means that
            // this turn is over, and laying a card now would act on an old table.
            if (Ctx.HasQueuedState())
                co_return;
        } else if (Ctx.holdHumans) {
            co_await Platform::Wait::Until(
                [this] { return !Ctx.holdHumans || Ctx.HasQueuedState(); });
            if (Ctx.HasQueuedState())
                co_return;
        }
        // Relies on a hand that is not empty: hands start equal and are emptied in turn, and
        // Dropped goes to End when the last card is gone.
        Net::PropertySet props{{"state", static_cast<int>(State::Dropped)},
                               {"dropCard", player->Hand->Cards.front()->Owner().Name()}};
        if (player->Bot) {
            // Marks who wrote the bot's move.
            props["by"] = Net::CallbackComponent::Client()->Nickname();
            // The step this write is meant to produce, not the present one, so that tests can
            // match it with the move.
            Ctx.botWrites.push_back(Ctx._step + 1);
            Ctx.TrySetProperties(props);
        } else
            Ctx.SetProperties(props);
    }
};

class Dropped : public StateImpl {
  public:
    Dropped(Game& ctx, std::string card) : StateImpl(ctx), _card(std::move(card)) {}
    Platform::Routine Handle() override {
        Cards::Card* card = Games::GameBase::GetCard(_card);
        Core::Player* player = Ctx.CurrentPlayer;
        auto& hand = player->Hand->Cards;
        // Removes by value; a card that is not in the hand leaves the hand as it was.
        std::erase(hand, card);
        Ctx.Board->Cards.push_back(card);
        Net::PropertySet props;
        Extensions::PropertySetExtensions::Add(props, *player->Hand);
        Extensions::PropertySetExtensions::Add(props, *Ctx.Board);
        bool empty = true;
        // Checked after the card has left the hand. With four players the first seven drops find a
        // card somewhere, and the eighth leads to End.
        for (Core::Player* p : Core::RoomTable::Players())
            empty = empty && p->Hand->Cards.empty();
        if (empty) {
            // CurrentPlayer is left alone here, which is how End knows who laid last and wins the
            // point.
            props["state"] = static_cast<int>(State::End);
        } else {
            Ctx.CurrentPlayer = Ctx.NextPlayer();
            props["state"] = static_cast<int>(State::Play);
            props["current"] = Ctx.CurrentPlayer->Seat;
        }
        Ctx.TrySetProperties(props);
        co_await card->MoveTo(*Ctx.Board);
    }

  private:
    std::string _card;
};

class End : public StateImpl {
  public:
    using StateImpl::StateImpl;
    Platform::Routine Handle() override {
        Core::Player* winner = Ctx.CurrentPlayer;
        Net::PropertySet props;
        std::vector<Platform::Routine> moves;
        // Fills both props and moves, so it must come before the write and before the moves are
        // run.
        Ctx.GatherCards(*winner, props, moves);
        props["state"] = static_cast<int>(State::Start);
        Games::GameBase::AwardPoints(props, *winner, 1);
        // The result goes out before the two seconds of colouring, so the pause delays only what
        // this client shows.
        Ctx.TrySetProperties(props);
        winner->ColorAsWinner();
        co_await Platform::Wait::Seconds(2);
        co_await Ctx.RunSequentially(std::move(moves));
        winner->ResetColor();
        ++Ctx.endsPlayed;
        Core::Rum::ShowAd();
    }
};

// Defined after the state classes, because make_unique needs their full definitions; inline,
// because the header may be included by several sources.
inline std::unique_ptr<Games::StateImpl> Game::CreateState(int state,
                                                           const Net::PropertySet& changed) {
    switch (static_cast<State>(state)) {
        case State::Start:
            return std::make_unique<Start>(*this);
        case State::Deal:
            // The seed is read from the change itself, so it must be written together with the
            // state, as Start does. The same holds for dropCard, which Play writes with Dropped.
            return std::make_unique<Deal>(*this, changed.at("seed").AsInt());
        case State::Play:
            return std::make_unique<Play>(*this);
        case State::Dropped:
            return std::make_unique<Dropped>(*this, changed.at("dropCard").AsString());
        case State::End:
            return std::make_unique<End>(*this);
    }
    // A number outside the enum matches no case and gives no state object.
    return nullptr;
}

}  // namespace Tiny
