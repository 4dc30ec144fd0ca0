#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cards/card_suit.hpp"
#include "games/card_table_view.hpp"
#include "games/game_base.hpp"
#include "games/game_definition.hpp"
#include "rules/card_move.hpp"
#include "rules/shedding/shedding.hpp"
#include "rules/table.hpp"

namespace Platform {
class Image;
}

namespace Games::Shedding {

// What each state of the shedding games does on the client.
enum class Step : std::uint8_t {
    Start,
    Shuffle,
    Turn,
    Dropped,
    DroppedWild,
    Passed,
    Taken,
    Surrended,
    End,
    Vote,
};

using ::Rules::Shedding::Move;
using ::Rules::Shedding::MoveKind;

// What the turn of the player on turn offers, from the rules' legal moves.
struct Offer {
    // The cards that may be laid, in hand order.
    std::vector<Rules::Card> cards;
    // The button's action (and the automatic one when nothing fits): draw, pass or penalty.
    Move other;
    // The cards answer a pending demand (Mau Mau's sevens): a wild card names nothing then,
    // and with no card to answer the player is not asked.
    bool answering = false;
};

// The client of Crazy Eights and Mau Mau: the frame's replicated state machine on a rules
// position. Every state asks the rules for its write and its card moves; the scene's piles are
// filled from the position (View) and the moves played. A game supplies its rules through the
// virtuals below (RulesGame implements them on a rules face).
class Game : public GameBase {
  public:
    // Scene reference: shows the suit named with the last wild card.
    Platform::Image* SuitImage = nullptr;

    CardTableView View{*this};

    virtual Cards::CardRank WildRank() const = 0;
    // What each "state" value does; a value past the end is not one of the game's.
    virtual std::span<const Step> Steps() const = 0;
    // The payload key of the suit named with a wild card.
    virtual const char* SuitKey() const = 0;

    // The common part of the position being played.
    virtual const Rules::Table& Common() const = 0;
    // Takes in the announced state and its payload (a decision is checked against the rules).
    // Throws Rules::RoomError for one that does not fit the position.
    virtual void Receive(int state, const Move& payload, std::int32_t seed) = 0;
    // Runs the current state's transition on the position: the write (without "step") and the
    // card moves. Throws Rules::RoomError when the position does not allow it.
    virtual Net::PropertySet Advance(std::int32_t seed, Rules::CardMoves& moves) = 0;
    virtual Offer TurnOffer() const = 0;
    // The write of a decision; the position changes when its state is played.
    virtual Net::PropertySet Decide(const Move& move) const = 0;
    // The computer player's move for the player on turn.
    virtual Move BotMove() = 0;
    // The suit named for a player whose time ran out on a wild card.
    virtual Cards::CardSuit TimeOutSuit() = 0;
    // A new deal begins (the bots' memory of this game's positions goes).
    virtual void OnDeal() {}
    // The room's points as they are now, for the end's write.
    virtual void TakeRoomPoints() = 0;

    // The scene made the position: piles, the player on turn, the game's mirrored fields.
    void ShowPosition();
    void ShowSuitImage(Cards::CardSuit suit);
    void HideSuitImage();

    // The state object for a "state" value and its payload; null for a value that is not one
    // of the game's. A payload missing or of the wrong kind is an error (logged, not queued).
    std::unique_ptr<StateImpl> CreateState(int state, const Net::PropertySet& changed) override;

    // In a room the server runs: the suit named with a wild card on top of the board, the
    // winner at the end.
    void ShowServedView(const Net::PropertySet& view) override;
    void ShowServedEnd(const Net::PropertySet& view) override;

  protected:
    // Reads the position from the room and binds the scene's piles to it.
    void ReadFields(const Net::PropertySet& room) override;
    void OnHide() override;
    // The game's own fields mirrored from the position.
    virtual void MirrorFields() {}
    // Reads the whole position from the room (the pile objects are filled already).
    virtual void ReadPosition(const Net::PropertySet& room) = 0;
};

// The shedding games' scene parts: the picture of the named suit beside the board, and the
// suit dialog on the canvas (one for every table).
void BuildTable(const TableParts& parts);

}  // namespace Games::Shedding
