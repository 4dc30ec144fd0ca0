#pragma once

#include <cstdint>

#include "core/player.hpp"
#include "core/room_table.hpp"
#include "games/room_bridge.hpp"
#include "games/shedding/shedding_game.hpp"

namespace Games::Shedding {

// A shedding game's client on its rules face F (Rules::CrazyEightsGame, Rules::MaumauGame).
// The game names its moves: A::MoveOf(choice), A::ChoiceOf(move), A::Answering(position).
template <class F, class A>
class RulesGame : public Game {
  public:
    using Position = typename F::Position;
    using Move = typename F::Move;

    // The position of the state being played.
    Position Now;

    const Rules::Table& Common() const override { return Now; }

    void Receive(int state, const Choice& payload, std::int32_t seed) override {
        Now.step = _step;
        const Step step = Steps()[static_cast<std::size_t>(state)];
        if (Now.InPlay() && IsDecision(step)) {
            Choice move = payload;
            move.kind = KindOf(step);
            F::ApplyInPlace(Now, A::MoveOf(move));
            Now.step = _step;
            return;
        }
        // Not after a turn this client played: resumed in the room's state.
        Now.state = state;
        if (step == Step::Shuffle)
            Now.seed = seed;
    }

    Net::PropertySet Advance(std::int32_t seed, Rules::CardMoves& moves) override {
        const Position before = Now;
        F::AdvanceMoving(Now, seed, moves);
        return WriteOf(F::Writes(before, Now));
    }

    Offer TurnOffer() const override {
        Offer offer;
        offer.answering = A::Answering(Now);
        for (const Move& move : F::Legal(Now)) {
            const Choice choice = A::ChoiceOf(move);
            if (choice.kind != Choice::Kind::Lay && choice.kind != Choice::Kind::LayWild)
                offer.other = choice;
            else if (offer.cards.empty() || offer.cards.back() != choice.card)
                offer.cards.push_back(choice.card);  // a wild card once, not once per suit
        }
        return offer;
    }

    Net::PropertySet Decide(const Choice& choice) const override {
        Position after = Now;
        F::ApplyInPlace(after, A::MoveOf(choice));
        return WriteOf(F::Writes(Now, after));
    }

    void TakeRoomPoints() override {
        const Net::PropertySet& room = RoomProperties();
        for (int seat = 0; seat < Now.players; ++seat)
            Now.points[static_cast<std::size_t>(seat)] = GetInt(room, Rules::PointsKey(seat), 0);
    }

  protected:
    void ReadPosition(const Net::PropertySet& room) override {
        Now = F::FromRoom(ToRules(room), static_cast<int>(Core::RoomTable::Players().size()));
    }

  private:
    static bool IsDecision(Step step) {
        return step == Step::Dropped || step == Step::DroppedWild || step == Step::Passed ||
               step == Step::Taken || step == Step::Surrended;
    }
    static Choice::Kind KindOf(Step step) {
        switch (step) {
            case Step::Dropped:
                return Choice::Kind::Lay;
            case Step::DroppedWild:
                return Choice::Kind::LayWild;
            case Step::Passed:
                return Choice::Kind::Pass;
            case Step::Surrended:
                return Choice::Kind::Penalty;
            default:
                return Choice::Kind::Draw;
        }
    }
    // The frame adds "step" to every write itself.
    static Net::PropertySet WriteOf(const Rules::RoomProperties& write) {
        Net::PropertySet set = ToNet(write);
        set.erase(PropStep);
        return set;
    }
};

}  // namespace Games::Shedding
