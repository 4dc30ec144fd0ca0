#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.hpp"
#include "engine/routine.hpp"
#include "games/human_turn.hpp"
#include "games/served_rules.hpp"
#include "net/messages/move_message.hpp"
#include "net/messages/move_refused_message.hpp"
#include "net/property_set.hpp"

namespace Cards {
class Card;
class CardStack;
}  // namespace Cards

namespace Games {

class GameBase;

// The table of a room the server runs. The server deals, moves for the bots and decides every
// transition; this client only shows what its seat is shown and sends the local human's moves.
// Each view the server sends is played in turn: the cards whose piles changed move there (a
// card another seat held comes face down from that hand and turns up where it lands), and the
// hidden piles (other hands, the deck) hold card backs whose names are only placeholders.
class ServedTable {
  public:
    ServedTable(GameBase& game, std::unique_ptr<ServedRules> rules);
    ~ServedTable();
    ServedTable(const ServedTable&) = delete;
    ServedTable& operator=(const ServedTable&) = delete;

    // The piles shown, each the scene pile named like its room key ("Deck", "Hand1", ...).
    void Bind(Cards::CardStack* stack);

    // A view as the room holds it now (after one applied write), to be shown after the ones
    // before it.
    void Heard(const Net::PropertySet& view);
    void Refused(const Net::Messages::MoveRefusedMessage& refusal);

    // Plays the views as they come and offers the local human its turns; runs for the game's
    // life on the game's controller.
    Platform::Routine Loop();

    // Sends a move of the local human; `lifted`, a card the human put somewhere, goes back
    // to its pile if the server refuses the move.
    void Send(const Net::Messages::MoveMessage& move, Cards::Card* lifted = nullptr);

    // The moves the local human may send now (empty when it is not on turn).
    const std::vector<Net::Messages::MoveMessage>& Offered() const { return _offered; }
    // The room as shown, with every hidden pile's placeholder names: a whole position.
    Rules::RoomProperties Whole() const;
    // The card object named so on a shown pile, or null.
    Cards::Card* CardNamed(const std::string& name) const;

  private:
    struct Flight;

    // Moves the scene's cards to the view's piles; ends when every card has landed.
    Platform::Routine Show(const Net::PropertySet& view);
    void ShowTurnMarks();
    // The local human's turn at the view shown: offers the moves until one is sent and taken
    // or a new view comes.
    Platform::Routine Turn();
    void OfferTurn(HumanTurn& turn);
    void ChooseCard(Cards::Card& card, bool dropped);
    void AskSuit(const std::vector<Net::Messages::MoveMessage>& moves, Cards::Card* lifted);
    void HideSuitDialog();
    void TimeOut();
    Platform::Routine PutBack(Platform::Ref<Cards::Card> card);
    int Players() const;
    int MySeat() const;

    GameBase& _game;
    std::unique_ptr<ServedRules> _rules;
    std::vector<Cards::CardStack*> _piles;
    std::deque<Net::PropertySet> _views;
    Net::PropertySet _shown;
    std::vector<Net::Messages::MoveMessage> _offered;
    // The move on its way to the server, and the card the human put down for it.
    std::optional<Net::Messages::MoveMessage> _sent;
    Platform::Ref<Cards::Card> _lifted;
    bool _refused = false;
    bool _over = false;
    bool _suitAsked = false;
};

}  // namespace Games
