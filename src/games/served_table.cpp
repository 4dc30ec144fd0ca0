/*
 * Plays a room the server runs: the views heard from it are shown with the table's card objects,
 * and the local player is asked for a move when the turn is theirs. Heard queues the views and
 * Loop takes them one at a time, letting Show finish before the turn marks, the end or a turn
 * follow. Turn offers the legal moves, Send passes one on, and the answer is either a new view or
 * a call of Refused. The handlers reach the waiting Turn through _sent, _refused and the queue, so
 * these are reset before each offer.
 */
#include "games/served_table.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "games/game_base.hpp"
#include "games/room_bridge.hpp"
#include "localization/translate.hpp"
#include "net/callback_component.hpp"
#include "net/room.hpp"
#include "net/room_client.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/suit_dialog.hpp"

namespace Games {

namespace {

using Net::Messages::MoveMessage;

// Shared by AskSuit and HideSuitDialog, so that the buttons one of them sets up are the ones the
// other clears.
constexpr Cards::CardSuit kDialogSuits[] = {Cards::CardSuit::Spade, Cards::CardSuit::Heart,
                                            Cards::CardSuit::Diamond, Cards::CardSuit::Club};

// More moves than this in one view (a deal, a board turned into the deck) start staggered.
constexpr std::size_t kOneByOne = 3;
constexpr double kEndPause = 2;

const std::string& NameOf(const Cards::Card* card) {
    return card->Owner().Name();
}

// Gives the card another name: its face follows (a card back shows no difference).
void Rename(Cards::Card& card, const std::string& name) {
    Platform::GameObject& object = card.Owner();
    if (object.Name() == name)
        return;
    // Read before the object is switched off and set again at the end, so that a renamed card
    // keeps facing the way it did.
    const bool shown = card.IsShown();
    object.SetActive(false);
    object.SetName(name);
    object.SetActive(true);
    card.SetIsShown(shown);
}

bool IsCardMove(const MoveMessage& move) {
    return move.card.has_value();
}

// The flag matters for a surrender alone. A kind that is neither pass nor surrender is labelled as
// a draw.
Localization::Action LabelOf(const MoveMessage& move, bool tricks) {
    if (move.kind == "pass")
        return Localization::Action::Pass;
    if (move.kind == "surrender")
        return tricks ? Localization::Action::GiveUpTrick : Localization::Action::TakePenalty;
    return Localization::Action::Draw;
}

// Null without a client, so a caller has to test the result before reading the room.
const Net::Room* CurrentRoom() {
    Net::RoomClient* client = Net::CallbackComponent::Client();
    return client ? client->CurrentRoom() : nullptr;
}

}  // namespace

// One card's way to its new pile; a card no one saw travels face down and turns on landing.
struct ServedTable::Flight {
    // Held as a Ref and tested before and after the move, since the card may be destroyed on its
    // way.
    Platform::Ref<Cards::Card> card;
    Cards::CardStack* to = nullptr;
    bool turnsOnLanding = false;
};

ServedTable::ServedTable(GameBase& game, std::unique_ptr<ServedRules> rules)
    : _game(game), _rules(std::move(rules)) {}

// The suit buttons' handlers hold this object's pointer, so they have to be cleared before it
// goes.
ServedTable::~ServedTable() {
    HideSuitDialog();
}

// A pile bound twice would have its cards matched twice in Show, so a repeated stack is ignored,
// as is null. The order of binding is the order in which Show searches the piles.
void ServedTable::Bind(Cards::CardStack* stack) {
    if (stack != nullptr && std::find(_piles.begin(), _piles.end(), stack) == _piles.end())
        _piles.push_back(stack);
}

// Only queues the view: Loop may still be moving the cards of an earlier one, and views are shown
// in the order they came.
void ServedTable::Heard(const Net::PropertySet& view) {
    _views.push_back(view);
    // The turn offered belongs to the view shown; a later one ends it.
    _offered.clear();
}

void ServedTable::Refused(const Net::Messages::MoveRefusedMessage& refusal) {
    Platform::Log::Info(std::string("Move refused: ") + std::string(Net::ToString(refusal.code)));
    using Localization::Translate;
    UI::Popup::ShowNew(Translate::Get(Translate::Translation::ErrIllegalMove));
    // Taken out of _lifted, so that the same card is not put back again by a later refusal.
    if (Platform::Ref<Cards::Card> card = std::exchange(_lifted, nullptr))
        _game.StartRoutine(PutBack(card));
    // Ends the wait for an answer in Turn, which then offers the moves of the unchanged view
    // again.
    _refused = true;
    _game.RoomChanged.Set();
}

// Passes the move on and ends the offer. The lifted card, one dragged to the board, is remembered
// so that a refusal can put it back. When the move cannot be sent the card returns right away, and
// _sent and _offered stay as they are, so the turn is still open.
void ServedTable::Send(const MoveMessage& move, Cards::Card* lifted) {
    Net::RoomClient* client = Net::CallbackComponent::Client();
    _lifted = lifted;
    _refused = false;
    if (client == nullptr || !client->SendMove(move)) {
        Platform::Log::Warning("A move cannot be sent now");
        if (lifted != nullptr)
            _game.StartRoutine(PutBack(lifted));
        return;
    }
    // Copied before the clear below: Turn passes a reference to an element of _offered itself.
    _sent = move;
    _offered.clear();
    _game.RoomChanged.Set();
}

// The room in the form the rules core reads. A view gives a hidden pile as a number, say 7; here
// it becomes the names of the seven card objects lying in it, as do the open piles.
Rules::RoomProperties ServedTable::Whole() const {
    Rules::RoomProperties whole = ToRules(_shown);
    for (const Cards::CardStack* stack : _piles) {
        std::vector<std::string> names;
        for (const Cards::Card* card : stack->Cards)
            names.push_back(NameOf(card));
        whole[stack->Owner().Name()] = std::move(names);
    }
    return whole;
}

Cards::Card* ServedTable::CardNamed(const std::string& name) const {
    for (Cards::CardStack* stack : _piles)
        for (Cards::Card* card : stack->Cards)
            if (NameOf(card) == name)
                return card;
    return nullptr;
}

int ServedTable::Players() const {
    return static_cast<int>(Core::RoomTable::Players().size());
}

// Without a local player the seat is -1, and Turn then offers nothing.
int ServedTable::MySeat() const {
    const Core::Player* me = Core::RoomTable::Me();
    return me != nullptr ? me->Seat : -1;
}

Platform::Routine ServedTable::Loop() {
    while (true) {
        while (_views.empty())
            co_await _game.RoomChanged.Wait();
        Net::PropertySet view = std::move(_views.front());
        _views.pop_front();
        co_await Show(view);
        // Set only after the cards have landed, and before the marks and the turn, which are
        // worked out from it through Whole.
        _shown = std::move(view);
        ShowTurnMarks();
        _game.ShowServedView(_shown);
        // Views that follow the end may still carry the seed. Comparing with the view before makes
        // the end count once, and a view without the seed makes the check ready for the next game.
        const bool over = _shown.contains(GameBase::PropSeed);
        if (over && !_over) {
            _game.ShowServedEnd(_shown);
            // The result shows a while before the cards are gathered.
            co_await Platform::Wait::Seconds(kEndPause);
            Core::RoomTable::GameEnded().Emit();
            ++_game.GamesEnded;
        }
        _over = over;
        // With another view already waiting the turn would be out of date, so that view is shown
        // first.
        if (_views.empty())
            co_await Turn();
    }
}

// Between decisions there is no deciding seat: InPlay is false, CurrentPlayer is null and each
// player's colour is reset.
void ServedTable::ShowTurnMarks() {
    const std::optional<int> deciding = _rules->Deciding(Whole(), Players());
    _game.InPlay = deciding.has_value();
    _game.CurrentPlayer = nullptr;
    for (Core::Player* player : Core::RoomTable::Players()) {
        if (deciding && player->Seat == *deciding) {
            _game.CurrentPlayer = player;
            player->ColorAsOnTurn();
        } else {
            player->ResetColor();
        }
    }
}

// The view's piles, matched with the card objects on the table: a card seen before stays the
// object it is; a card now seen for the first time is a card back from a hidden pile that lost
// one (renamed, so that its face is right); hidden piles keep the backs they hold, and take
// the ones that left other piles for them.
Platform::Routine ServedTable::Show(const Net::PropertySet& view) {
    struct Pile {
        Cards::CardStack* stack = nullptr;
        bool hidden = false;
        int count = 0;
        std::vector<std::string> names;
        std::vector<Cards::Card*> next;
        // How many cards a hidden pile has to give up: five backs on the table against a count of
        // 3 make 2.
        int losses = 0;
    };
    std::vector<Pile> piles;
    for (Cards::CardStack* stack : _piles) {
        Pile pile;
        pile.stack = stack;
        auto it = view.find(stack->Owner().Name());
        // A number is the size of a hidden pile, a list the names in an open one. A pile the view
        // does not mention counts as open and empty, so its cards become free for other piles.
        if (it != view.end() && it->second.Kind() == Net::ValueKind::Int) {
            pile.hidden = true;
            pile.count = std::max(0, it->second.AsInt());
        } else if (it != view.end() && it->second.Kind() == Net::ValueKind::StringArray) {
            pile.names = it->second.AsStrings();
        }
        piles.push_back(std::move(pile));
    }
    // Where each card lay before this view. It is not changed below, because the flights are
    // worked out from it; the index of names, in contrast, follows the renaming.
    std::map<Cards::Card*, std::size_t> pileOf;
    std::map<std::string, Cards::Card*> named;
    for (std::size_t i = 0; i < piles.size(); ++i)
        for (Cards::Card* card : piles[i].stack->Cards) {
            pileOf[card] = i;
            named[NameOf(card)] = card;
        }
    // Cards that already have a place in the new view; a claimed card is not given away again.
    std::set<Cards::Card*> claimed;
    // Renames a card without leaving two objects of one name. If A is called x and has to become
    // y, which B holds, B becomes x and A becomes y, and the index follows both. With no holder of
    // y, x just leaves the index.
    auto swapNames = [&](Cards::Card& card, const std::string& name) {
        const std::string old = NameOf(&card);
        if (old == name)
            return;
        if (auto holder = named.find(name); holder != named.end()) {
            Rename(*holder->second, old);
            named[old] = holder->second;
        } else {
            named.erase(old);
        }
        Rename(card, name);
        named[name] = &card;
    };

    // Cards that were face up stay themselves.
    struct Need {
        std::size_t pile;
        std::size_t at;
    };
    std::vector<Need> needs;
    for (std::size_t i = 0; i < piles.size(); ++i) {
        Pile& pile = piles[i];
        if (pile.hidden) {
            pile.losses = std::max(0, static_cast<int>(pile.stack->Cards.size()) - pile.count);
            continue;
        }
        pile.next.assign(pile.names.size(), nullptr);
        for (std::size_t k = 0; k < pile.names.size(); ++k) {
            // The claim is the last part of the test, so a name listed twice gets the object once
            // and the second place goes to the needs. An object in a hidden pile is passed over
            // here, as taking it has to be counted against that pile's losses.
            auto found = named.find(pile.names[k]);
            if (found != named.end() && !piles[pileOf[found->second]].hidden &&
                claimed.insert(found->second).second)
                pile.next[k] = found->second;
            else
                needs.push_back({i, k});
        }
    }
    // Cards now seen come from the hidden piles that lost cards.
    std::vector<Cards::Card*> created;
    for (const Need& need : needs) {
        Pile& target = piles[need.pile];
        const std::string& name = target.names[need.at];
        Cards::Card* chosen = nullptr;
        auto holder = named.find(name);
        // First choice: the object that already has the name, if its hidden pile has a card to
        // give. It needs no renaming.
        if (holder != named.end() && !claimed.contains(holder->second)) {
            Pile& source = piles[pileOf[holder->second]];
            if (source.hidden && source.losses > 0) {
                chosen = holder->second;
                --source.losses;
            }
        }
        for (std::size_t i = 0; chosen == nullptr && i < piles.size(); ++i) {
            Pile& source = piles[i];
            if (!source.hidden || source.losses == 0)
                continue;
            // The deck gives its front card (where the rules draw), a hand its last.
            const auto& cards = source.stack->Cards;
            const bool front = source.stack == _game.Deck;
            for (std::size_t k = 0; k < cards.size() && chosen == nullptr; ++k) {
                // With five cards the deck is searched at 0, 1, 2 and on, another pile at 4, 3, 2
                // and on.
                Cards::Card* card = cards[front ? k : cards.size() - 1 - k];
                if (!claimed.contains(card))
                    chosen = card;
            }
            if (chosen != nullptr)
                --source.losses;
        }
        // No hidden pile has a loss left, so the holder of the name is taken from wherever it
        // lies. If that leaves a hidden pile short, the pile is filled up again further down.
        if (chosen == nullptr && holder != named.end() && !claimed.contains(holder->second))
            chosen = holder->second;
        if (chosen == nullptr) {
            // Made directly on its pile, so it is listed as created and gets no flight.
            chosen = target.stack->CreateCard(name);
            if (chosen == nullptr)
                continue;
            created.push_back(chosen);
        }
        swapNames(*chosen, name);
        claimed.insert(chosen);
        target.next[need.at] = chosen;
    }
    // Hidden piles keep their backs, as many as they hold now; the rest is spare.
    std::vector<Cards::Card*> spare;
    for (Pile& pile : piles) {
        if (!pile.hidden)
            continue;
        std::vector<Cards::Card*> kept;
        for (Cards::Card* card : pile.stack->Cards)
            if (!claimed.contains(card))
                kept.push_back(card);
        const auto count = static_cast<std::size_t>(pile.count);
        // Six backs for a count of 4 leave a surplus of two: the deck gives its first two, another
        // pile its last two. They are copied to the spare cards before the erase, which makes the
        // iterators invalid.
        if (kept.size() > count) {
            const bool front = pile.stack == _game.Deck;
            const auto surplus = static_cast<std::ptrdiff_t>(kept.size() - count);
            auto from = front ? kept.begin() : kept.end() - surplus;
            spare.insert(spare.end(), from, from + surplus);
            kept.erase(from, from + surplus);
        }
        for (Cards::Card* card : kept)
            claimed.insert(card);
        pile.next = std::move(kept);
    }
    // Cards of open piles that the view no longer names there, and that found no other place, are
    // spare too.
    for (Pile& pile : piles)
        if (!pile.hidden)
            for (Cards::Card* card : pile.stack->Cards)
                if (!claimed.contains(card))
                    spare.push_back(card);
    // Hidden piles that grew take the spare cards, or new backs of cards nobody has shown.
    std::size_t nextSpare = 0;
    std::size_t nextUnseen = 0;
    const std::vector<std::string>& deck = _rules->DeckNames();
    for (Pile& pile : piles) {
        // A pile with one card and a count of 3 takes two: spare cards first, so that objects on
        // the table are moved rather than replaced, then new backs. It stays short if the deck has
        // no unused name left.
        while (pile.hidden && pile.next.size() < static_cast<std::size_t>(pile.count)) {
            if (nextSpare < spare.size()) {
                pile.next.push_back(spare[nextSpare++]);
                continue;
            }
            while (nextUnseen < deck.size() && named.contains(deck[nextUnseen]))
                ++nextUnseen;
            if (nextUnseen == deck.size())
                break;
            Cards::Card* card = pile.stack->CreateCard(deck[nextUnseen]);
            if (card == nullptr)
                break;
            // Entered at once, so that the search for an unused name does not stop at this one
            // again.
            named[deck[nextUnseen]] = card;
            created.push_back(card);
            pile.next.push_back(card);
        }
    }
    // No pile of the new view has room for these. The old lists that still hold them are replaced
    // in the loop below.
    for (; nextSpare < spare.size(); ++nextSpare)
        Platform::GameObject::Destroy(&spare[nextSpare]->Owner());

    std::vector<Flight> flights;
    for (std::size_t i = 0; i < piles.size(); ++i) {
        Pile& pile = piles[i];
        for (Cards::Card* card : pile.next) {
            if (std::find(created.begin(), created.end(), card) != created.end())
                continue;
            const auto from = pileOf.find(card);
            if (from != pileOf.end() && from->second == i)
                continue;
            // A card from a hidden pile is turned on landing only where the pile shows its cards;
            // from one hidden pile to another it stays a back.
            const bool unseen = from != pileOf.end() && piles[from->second].hidden;
            flights.push_back({card, pile.stack, unseen && pile.stack->AreCardsShown});
        }
        // The lists are complete before the first card moves: the piles already hold the new view,
        // and the flights only bring the picture up to it.
        pile.stack->Cards = std::move(pile.next);
    }
    std::vector<Platform::Routine> moves;
    for (Flight& flight : flights) {
        // The flight is a parameter and not a capture, because parameters are kept in the
        // coroutine's frame while captures would be lost with the temporary lambda.
        moves.push_back([](GameBase& game, Flight flight) -> Platform::Routine {
            if (!flight.card)
                co_return;
            if (!flight.turnsOnLanding) {
                co_await flight.card->MoveTo(*flight.to);
                co_return;
            }
            // Runs beside this routine, so that the card can be turned face down after the start
            // and face up after the end.
            Platform::RoutineHandle move = game.StartRoutine(flight.card->MoveTo(*flight.to));
            flight.card->SetIsShown(false);
            co_await move;
            if (flight.card)
                flight.card->SetIsShown(true);
        }(_game, flight));
    }
    if (moves.size() > kOneByOne) {
        co_await _game.RunOverlapped(std::move(moves));
    } else {
        for (Platform::Routine& move : moves)
            co_await std::move(move);
    }
}

// Offers the local player's turn, and offers it again after a refusal. It returns to Loop when a
// view is waiting or when there is nothing to offer.
Platform::Routine ServedTable::Turn() {
    while (true) {
        _offered.clear();
        const Rules::RoomProperties whole = Whole();
        // Between decisions the deciding seat is empty, which equals no seat, so no moves are
        // offered.
        if (MySeat() >= 0 && _rules->Deciding(whole, Players()) == MySeat())
            _offered = _rules->Moves(whole, Players());
        if (_offered.empty())
            co_return;
        _sent.reset();
        _refused = false;
        {
            // The inner block closes the interaction before the wait for the answer, so this
            // offer's handlers are gone while a move is under way.
            HumanTurn turn(_game);
            OfferTurn(turn);
            if (std::none_of(_offered.begin(), _offered.end(), IsCardMove)) {
                // Nothing to lay: the draw, pass or penalty goes without asking.
                co_await Platform::Wait::Seconds(Core::RoomTable::BotTime());
                // During the pause the player may have pressed the button, or a view may have
                // come. Both empty _offered, so without this test its front would be read from an
                // empty list.
                if (!_sent && _views.empty())
                    Send(_offered.front());
            }
            co_await Platform::Wait::Until([this] { return _sent || !_views.empty(); });
            turn.Reset();
            turn.HideButton();
            HideSuitDialog();
        }
        // Nothing was sent, so a new view has ended the turn.
        if (!_sent)
            co_return;
        co_await Platform::Wait::Until([this] { return _refused || !_views.empty(); });
        // A new view outweighs a refusal: the moves would otherwise be offered for a table that
        // has changed.
        if (!_views.empty())
            co_return;
    }
}

void ServedTable::OfferTurn(HumanTurn& turn) {
    Core::Player* me = Core::RoomTable::Me();
    if (me == nullptr || me->Hand == nullptr)
        return;
    std::set<std::string> layable;
    // The first move without a card gets the button. The pointer is good only until _offered is
    // cleared, so the handler keeps a copy of the move.
    const MoveMessage* other = nullptr;
    for (const MoveMessage& move : _offered) {
        if (IsCardMove(move))
            layable.insert(*move.card);
        else if (other == nullptr)
            other = &move;
    }
    std::vector<Cards::Card*> acceptable;
    std::vector<Cards::Card*> unacceptable;
    for (Cards::Card* card : me->Hand->Cards)
        (layable.contains(NameOf(card)) ? acceptable : unacceptable).push_back(card);
    std::weak_ptr<bool> alive = turn.Alive();
    if (other != nullptr) {
        const Net::Room* room = CurrentRoom();
        const bool tricks = room != nullptr && room->authority && room->authority->game == "sdm";
        turn.OfferButton(LabelOf(*other, tricks), [this, move = *other] {
            if (!_offered.empty())  // once: the turn is over when the move is sent
                Send(move);
        });
    }
    if (_game.Board != nullptr)
        turn.OfferDrop(*_game.Board, [this, alive](Cards::Card& card) {
            // A drop after the end of the turn chooses nothing, as its moves are no longer on
            // offer.
            if (alive.expired())
                return false;
            ChooseCard(card, true);
            return true;
        });
    turn.Tint(unacceptable);
    turn.OfferCards(acceptable, [this](Cards::Card& card) { ChooseCard(card, false); });
    turn.StartTimer([this] { TimeOut(); });
}

// Finds the moves that lay this card. With none, a dropped card goes back and a clicked one stays;
// otherwise the game picks one of them, and the suit is asked for when it leaves the choice open.
void ServedTable::ChooseCard(Cards::Card& card, bool dropped) {
    // Copies, since Send clears _offered while the chosen move is still in use.
    std::vector<MoveMessage> moves;
    for (const MoveMessage& move : _offered)
        if (move.card == NameOf(&card))
            moves.push_back(move);
    Cards::Card* lifted = dropped ? &card : nullptr;
    if (moves.empty()) {
        if (lifted != nullptr)
            _game.StartRoutine(PutBack(lifted));
        return;
    }
    const MoveMessage* chosen = _game.ChooseServedMove(moves);
    if (chosen != nullptr) {
        Send(*chosen, lifted);
        return;
    }
    AskSuit(moves, lifted);
}

void ServedTable::AskSuit(const std::vector<MoveMessage>& moves, Cards::Card* lifted) {
    UI::SuitDialog* dialog = UI::SuitDialog::Instance();
    // Without a dialog the turn must not hang, so the first of the moves is sent.
    if (dialog == nullptr) {
        Send(moves.front(), lifted);
        return;
    }
    Platform::Ref<Cards::Card> card(lifted);
    for (Cards::CardSuit suit : kDialogSuits) {
        Platform::Button* button = dialog->ButtonOf(suit);
        if (button == nullptr)
            continue;
        // Cleared also for a suit that no move names, so that its button does not send the move of
        // an earlier question.
        button->OnClick().Clear();
        const auto named = std::find_if(moves.begin(), moves.end(), [suit](const MoveMessage& m) {
            return m.suit == static_cast<int>(suit);
        });
        if (named == moves.end())
            continue;
        // The handler keeps its own move and a Ref to the card: the list is gone by the time of
        // the click, and the card may be too.
        button->OnClick().Subscribe([this, move = *named, card] {
            HideSuitDialog();
            Send(move, card.Get());
        });
    }
    _suitAsked = true;
    dialog->Show();
}

// Acts only after AskSuit has opened the dialog, and once for each opening. The click, the end of
// the turn, the time-out and the destructor can therefore all call it in any order.
void ServedTable::HideSuitDialog() {
    if (!std::exchange(_suitAsked, false))
        return;
    UI::SuitDialog* dialog = UI::SuitDialog::Existing();
    if (dialog == nullptr)
        return;
    dialog->Hide();
    for (Cards::CardSuit suit : kDialogSuits)
        if (Platform::Button* button = dialog->ButtonOf(suit))
            button->OnClick().Clear();
}

// The question for a suit is closed first, so that no click on it can follow the timer's move.
// Nothing is sent when no seat is deciding.
void ServedTable::TimeOut() {
    HideSuitDialog();
    if (const auto move = _rules->TimeOut(Whole(), Players()))
        Send(*move);
}

// Moves a lifted card back to the bound pile whose list holds it. A card that is gone, or that is
// in none of the lists, is left alone.
Platform::Routine ServedTable::PutBack(Platform::Ref<Cards::Card> card) {
    if (!card)
        co_return;
    Cards::CardStack* home = nullptr;
    for (Cards::CardStack* stack : _piles)
        if (std::find(stack->Cards.begin(), stack->Cards.end(), card.Get()) != stack->Cards.end())
            home = stack;
    if (home != nullptr)
        co_await card->MoveTo(*home);
}

}  // namespace Games
