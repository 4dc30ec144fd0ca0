/*
 * Connects a rules face F to the virtual interface of the shedding client. A single position, Now,
 * is read from the room, brought up to an announced state by Receive and moved on by Advance.
 * TurnOffer and Decide leave Now alone, so a decision takes effect here only when its state is
 * played and Receive applies it.
 */
#pragma once

#include <cstdint>

#include "core/player.hpp"
#include "core/room_table.hpp"
#include "games/room_bridge.hpp"
#include "games/served_rules.hpp"
#include "games/shedding/shedding_game.hpp"

namespace Games::Shedding {

// A shedding game's client on its rules face F (Rules::CrazyEightsGame, Rules::MaumauGame).
template <class F>
class RulesGame : public Game {
  public:
    using Position = typename F::Position;

    // The position of the state being played.
    Position Now;

    const Rules::Table& Common() const override { return Now; }

    std::unique_ptr<ServedRules> MakeServedRules() const override {
        return std::make_unique<ServedRulesOf<F>>();
    }

    void Receive(int state, const Move& payload, std::int32_t seed) override {
        Now.step = _step;
        const Step step = Steps()[static_cast<std::size_t>(state)];
        // A decision is applied as a move only while the position is still in play. Its kind comes
        // from the announced step, so the kind in the payload does not matter.
        if (Now.InPlay() && IsDecision(step)) {
            Move move = payload;
            move.kind = KindOf(step);
            F::ApplyInPlace(Now, move);
            // Set again so that the position ends on the frame's step, whatever the move did to
            // it.
            Now.step = _step;
            return;
        }
        // Not after a turn this client played: resumed in the room's state.
        Now.state = state;
        if (step == Step::Shuffle)
            Now.seed = seed;
    }

    Net::PropertySet Advance(std::int32_t seed, Rules::CardMoves& moves) override {
        // AdvanceMoving changes Now in place, so the write can only be derived against this copy.
        const Position before = Now;
        F::AdvanceMoving(Now, seed, moves);
        return WriteOf(F::Writes(before, Now));
    }

    Offer TurnOffer() const override {
        Offer offer;
        offer.answering = Answering();
        // Four DropWild moves of one card followed by Take give one entry in cards, and Take as
        // other. Only the last entry is compared, so the moves of one card must be adjacent.
        for (const Move& move : F::Legal(Now)) {
            if (move.kind != MoveKind::Drop && move.kind != MoveKind::DropWild)
                offer.other = move;
            else if (offer.cards.empty() || offer.cards.back() != move.card)
                offer.cards.push_back(move.card);  // a wild card once, not once per suit
        }
        return offer;
    }

    Net::PropertySet Decide(const Move& move) const override {
        // Worked out on a copy, because Receive applies the announced decision to Now, which must
        // still be in play then.
        Position after = Now;
        F::ApplyInPlace(after, move);
        return WriteOf(F::Writes(Now, after));
    }

    void TakeRoomPoints() override {
        const Net::PropertySet& room = RoomProperties();
        // A seat without a points entry in the room counts as 0.
        for (int seat = 0; seat < Now.players; ++seat)
            Now.points[static_cast<std::size_t>(seat)] = GetInt(room, Rules::PointsKey(seat), 0);
    }

  protected:
    // Whether the cards offered answer a pending demand.
    virtual bool Answering() const { return false; }

    void ReadPosition(const Net::PropertySet& room) override {
        Now = F::FromRoom(ToRules(room), static_cast<int>(Core::RoomTable::Players().size()));
    }

  private:
    static bool IsDecision(Step step) {
        return step == Step::Dropped || step == Step::DroppedWild || step == Step::Passed ||
               step == Step::Taken || step == Step::Surrended;
    }
    static MoveKind KindOf(Step step) {
        switch (step) {
            case Step::Dropped:
                return MoveKind::Drop;
            case Step::DroppedWild:
                return MoveKind::DropWild;
            case Step::Passed:
                return MoveKind::Pass;
            case Step::Surrended:
                return MoveKind::Surrend;
            default:
                // Stands for Taken alone, since Receive asks only for steps that pass IsDecision.
                return MoveKind::Take;
        }
    }
    // The frame adds "step" to every write itself.
    static Net::PropertySet WriteOf(Rules::RoomProperties write) {
        Net::PropertySet set = ToNet(std::move(write));
        set.erase(PropStep);
        return set;
    }
};

}  // namespace Games::Shedding
