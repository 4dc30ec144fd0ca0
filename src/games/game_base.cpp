/*
 * Drives a card game from the room's properties. A change that carries a state number becomes a
 * state object in a queue, and Loop runs these one at a time, raising _step after each. Writes
 * carry the following step, and guarded ones also name the current step as a condition, so clients
 * at the same step cannot both win. In a room the server runs, changes go to the served table
 * instead of the queue. Activation builds the hands and reads the room before it starts either
 * loop.
 */
#include "games/game_base.hpp"

#include <algorithm>
#include <charconv>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/card_time.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/lobby_selections.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "games/served_table.hpp"
#include "net/room.hpp"
#include "ui/result_panel.hpp"
#include "ui/timer.hpp"

namespace Games {

// Returns a reference, so assigning through it changes the table's player on turn; without an
// engine the caller's own variable takes that place.
Core::Player*& GameBase::TurnSlot(Core::Player*& detached) {
    return Platform::Engine::CurrentOrNull() != nullptr ? Core::RoomTable::Current().onTurn
                                                        : detached;
}

namespace {

std::string SecondsSinceStart() {
    // to_chars: every state logs this twice, and printf's float formatting costs.
    char text[32];
    // Three decimals, so 12.5 becomes "12.500". The text is not null-terminated, hence the end
    // pointer below.
    const auto end = std::to_chars(text, text + sizeof text, Platform::Time::SinceStart(),
                                   std::chars_format::fixed, 3);
    return std::string(text, end.ptr);
}

// Off and on again, so that a pile always rebuilds itself from the room.
void Refill(Cards::CardStack* stack) {
    if (stack == nullptr)
        return;
    stack->SetEnabled(false);
    stack->Owner().SetActive(true);
    stack->SetEnabled(true);
}

}  // namespace

GameBase::GameBase() = default;
GameBase::~GameBase() = default;

bool GameBase::ServerRuns() {
    Net::RoomClient* client = Client();
    const Net::Room* room = client ? client->CurrentRoom() : nullptr;
    return room != nullptr && room->authority.has_value();
}

// Needs at least one move. Several moves that all name a suit give null, as the choice of suit is
// still open; a single move is returned even if it names one.
const Net::Messages::MoveMessage* GameBase::ChooseServedMove(
    const std::vector<Net::Messages::MoveMessage>& moves) {
    const bool suitsOnly = moves.size() > 1 && std::all_of(moves.begin(), moves.end(), [](auto& m) {
                               return m.suit.has_value();
                           });
    return suitsOnly ? nullptr : &moves.front();
}

void GameBase::OnMoveRefused(const Net::Messages::MoveRefusedMessage& refusal) {
    if (_served)
        _served->Refused(refusal);
}

// Outside a room this is an empty set, so callers need no null check. Otherwise it is the room's
// live set, which later writes can change.
const Net::PropertySet& GameBase::RoomProperties() {
    static const Net::PropertySet empty;
    Net::RoomClient* client = Client();
    const Net::Room* room = client ? client->CurrentRoom() : nullptr;
    return room ? room->properties : empty;
}

int GameBase::GetInt(const Net::PropertySet& props, const std::string& key, int fallback) {
    auto it = props.find(key);
    // A value of another kind counts as missing.
    if (it == props.end() || it->second.Kind() != Net::ValueKind::Int)
        return fallback;
    return it->second.AsInt();
}

Cards::Card* GameBase::GetCard(const std::string& cardRef) {
    Platform::GameObject* object = Platform::GameObject::Find(cardRef);
    return object ? object->GetComponent<Cards::Card>() : nullptr;
}

std::vector<Cards::Card*> GameBase::GetCards(const std::vector<std::string>& cardsRef) {
    std::vector<Cards::Card*> cards;
    cards.reserve(cardsRef.size());
    // A name that is not found leaves a null at its place, so the result keeps the length and
    // order of the names.
    for (const std::string& name : cardsRef)
        cards.push_back(GetCard(name));
    return cards;
}

bool GameBase::SetProperties(Net::PropertySet props) {
    props[PropStep] = _step + 1;
    Net::RoomClient* client = Client();
    return client != nullptr && client->SetProperties(props);
}

bool GameBase::TrySetProperties(Net::PropertySet props) {
    props[PropStep] = _step + 1;
    Net::RoomClient* client = Client();
    // The third part of the rule is the condition: at step 7 this writes 8 only while the room
    // still says 7, so a second client at step 7 is refused.
    return client != nullptr && client->SetProperties(props, {{PropStep, _step}});
}

bool GameBase::WriteDecision(Net::PropertySet props) {
    // More than one client may come to write for a bot or a foreign seat, so those moves are
    // guarded; the local human's own move normally is not.
    if (CurrentPlayer == nullptr || CurrentPlayer->PlaysAsBot() || !CurrentPlayer->Me)
        return TrySetProperties(std::move(props));
    // Applies to one decision only: the first after returning to a seat, where a bot's move may
    // already have been written.
    if (_guardOwnDecision) {
        _guardOwnDecision = false;
        return TrySetProperties(std::move(props));
    }
    return SetProperties(std::move(props));
}

Core::Player* GameBase::PlayerAt(int seat) {
    auto& players = Core::RoomTable::Players();
    if (seat < 0 || static_cast<std::size_t>(seat) >= players.size())
        return nullptr;
    return players[static_cast<std::size_t>(seat)];
}

Core::Player* GameBase::NextPlayer() {
    // A player has to be set for this to be non-null; callers that dereference the result check
    // CurrentPlayer first.
    return CurrentPlayer ? &Core::RoomTable::Right(*CurrentPlayer) : nullptr;
}

Platform::Routine GameBase::WaitForLocalTurn(bool& shouldAct) {
    // Who is local changes only with the room (a seat's player, the master), and states are
    // queued only by room changes: re-checked on the frame after each one.
    while (!((CurrentPlayer != nullptr && CurrentPlayer->Local()) || HasQueuedState()))
        co_await RoomChanged.Wait();
    // A queued state wins even when the player is local, because the room has then already moved
    // on.
    shouldAct = !HasQueuedState();
}

Platform::Routine GameBase::WaitForHumanMove(std::function<bool()> played) {
    // A queued state also ends the wait, so the caller must check which of the two happened.
    co_await Platform::Wait::Until([&] { return played() || HasQueuedState(); });
}

Platform::Routine GameBase::RunSequentially(std::vector<Platform::Routine> routines) {
    for (Platform::Routine& routine : routines)
        co_await std::move(routine);
}

Platform::Routine GameBase::RunOverlapped(std::vector<Platform::Routine> routines) {
    if (routines.empty())
        co_return;
    const float move = Cards::CardTime::Get();
    const float spread = std::max(0.0f, OverlappedSeconds - move);
    // Spreads the starts so that the last move ends by OverlappedSeconds. With 1.0 s in all, moves
    // of 0.4 s and four routines, the spread is 0.6 and the gap 0.2, giving starts at 0, 0.2, 0.4
    // and 0.6. The gap never exceeds one move, so there are no pauses between cards; if a move
    // takes longer than the total, all start together.
    const float gap =
        routines.size() < 2 ? 0 : std::min(move, spread / static_cast<float>(routines.size() - 1));
    // Started by the clock rather than one per wait, so that a slow frame starts several.
    const double begin = Platform::Time::SinceStart();
    std::vector<Platform::RoutineHandle> started;
    started.reserve(routines.size());
    while (started.size() < routines.size()) {
        const double now = Platform::Time::SinceStart();
        // Starts all that are due: with a gap of 0.2 and a frame at 0.45, the second and third
        // both start now.
        while (started.size() < routines.size() &&
               now >= begin + gap * static_cast<double>(started.size()))
            started.push_back(StartRoutine(std::move(routines[started.size()])));
        if (started.size() < routines.size())
            co_await Platform::Wait::Seconds(begin + gap * static_cast<double>(started.size()) -
                                             now);
    }
    // All are running by now, so waiting in order takes only as long as the slowest.
    for (const Platform::RoutineHandle& handle : started)
        co_await handle;
}

// Not a coroutine itself: the span is read in full before this returns, so the caller's list need
// not outlive the moves.
Platform::Routine GameBase::MoveOverlapped(std::span<Cards::Card* const> cards,
                                           Cards::CardStack& to) {
    std::vector<Platform::Routine> moves;
    moves.reserve(cards.size());
    for (Cards::Card* card : cards)
        moves.push_back(card->MoveTo(to));
    return RunOverlapped(std::move(moves));
}

// Collects the cards behind those already in the deck: the winner's hand first, then the hands to
// the right, then the board from its top card down. That order is what the room receives. The
// moves are only collected; the caller runs them.
void GameBase::GatherCards(Core::Player& winner, Net::PropertySet& props,
                           std::vector<Platform::Routine>& moves) {
    if (Deck == nullptr)
        return;
    auto gather = [&](Cards::Card* card) {
        Deck->Cards.push_back(card);
        moves.push_back(card->InstantMove(*Deck));
    };
    Core::Player* player = &winner;
    for (std::size_t i = 0; i < Core::RoomTable::Players().size(); ++i) {
        if (Cards::CardStack* hand = player->Hand) {
            for (Cards::Card* card : hand->Cards)
                gather(card);
            // Emptied only after the loop, since gather leaves the source list alone.
            hand->Cards.clear();
            Extensions::PropertySetExtensions::Add(props, *hand);
        }
        player = &Core::RoomTable::Right(*player);
    }
    if (Board != nullptr) {
        for (auto it = Board->Cards.rbegin(); it != Board->Cards.rend(); ++it)
            gather(*it);
        Board->Cards.clear();
        Extensions::PropertySetExtensions::Add(props, *Board);
    }
    Extensions::PropertySetExtensions::Add(props, *Deck);
}

void GameBase::AwardPoints(Net::PropertySet& props, const Core::Player& seat, int points) {
    const std::string key = Core::Player::PropPoints(seat.Seat);
    // The old total comes from the room, not from props, so a seat may be awarded once per write:
    // 30 in the room plus 25 gives 55, and a second call would overwrite that.
    props[key] = GetInt(RoomProperties(), key, 0) + points;
}

void GameBase::ShowResult(const UI::GameResult& result) {
    if (Results != nullptr)
        Results->Show(result);
}

void GameBase::OnMasterSwitched(const Net::Member& /*newMaster*/) {
    // A new master may make this client the one that acts for a bot, so waiting turns have to
    // check again.
    RoomChanged.Set();
}

void GameBase::OnPropertiesChanged(const Net::PropertySet& changed) {
    RoomChanged.Set();
    if (_served) {
        _served->Heard(RoomProperties());
        return;
    }
    auto it = changed.find(PropState);
    // Changes without a state, such as points alone, wake the waiters but queue nothing.
    if (it == changed.end() || it->second.Kind() != Net::ValueKind::Int)
        return;
    const int state = it->second.AsInt();
    if (Platform::Log::Wants(Platform::LogLevel::Debug))
        Platform::Log::Debug(StateName(state) + " " +
                             std::to_string(GetInt(RoomProperties(), PropStep)) + "\t" +
                             SecondsSinceStart());
    std::unique_ptr<StateImpl> created;
    try {
        created = CreateState(state, changed);
    } catch (const std::exception& e) {
        // A state whose payload is missing or of the wrong kind is logged and skipped, so the
        // exception does not reach the network callback.
        Platform::Log::Error("State " + std::to_string(state) + " not queued: " + e.what());
        return;
    }
    if (created)
        BufferedStatesQueue.push_back(std::move(created));
}

// The order matters: hands exist before they are scaled or bound, and step, player and fields are
// read before the room's present state is queued, since creating a state may rely on them.
void GameBase::OnActivate() {
    Net::CallbackComponent::OnActivate();
    TurnTime = TurnTimeFor(Core::RoomTable::Speed());
    BeforeActivate();
    CreateHands();
    Refill(Deck);
    Refill(Board);
    if (Core::Player* me = Core::RoomTable::Me(); me && me->Hand)
        me->Hand->Transform().SetLocalScale({1.9f, 1.9f, 1});
    if (ServerRuns()) {
        StartServed();
        return;
    }

    const Net::PropertySet& room = RoomProperties();
    _step = GetInt(room, PropStep);
    // Back at a seat the master's bot may have been playing for this user.
    _guardOwnDecision = std::exchange(Core::LobbySelections::Current().Returning, false);
    CurrentPlayer = PlayerAt(GetInt(room, PropCurrent));
    ReadFields(room);

    BufferedStatesQueue.clear();
    // Copied: queuing may write, and a write changes the room's copy.
    const Net::PropertySet snapshot = room;
    OnPropertiesChanged(snapshot);
    StartRoutine(Loop());
}

// Takes the place of the state queue. The piles are bound before the table hears the room's
// properties, so that it has them when the first ones arrive.
void GameBase::StartServed() {
    std::unique_ptr<ServedRules> rules = MakeServedRules();
    if (!rules) {
        Platform::Log::Error("This game cannot be played in a room the server runs");
        return;
    }
    InPlay = false;
    BufferedStatesQueue.clear();
    _served = std::make_unique<ServedTable>(*this, std::move(rules));
    _served->Bind(Deck);
    _served->Bind(Board);
    for (Core::Player* player : Core::RoomTable::Players())
        _served->Bind(player->Hand);
    BindServedPiles(*_served);
    _served->Heard(RoomProperties());
    StartRoutine(_served->Loop());
}

void GameBase::OnDeactivate() {
    if (Timer != nullptr)
        Timer->Reset();
    if (AltActionButton != nullptr)
        AltActionButton->Owner().SetActive(false);
    OnHide();
    DestroyHands();
    if (Deck != nullptr)
        Deck->SetEnabled(false);
    if (Board != nullptr)
        Board->SetEnabled(false);
    BufferedStatesQueue.clear();
    _running.reset();
    // Its routines hold the table.
    StopAllRoutines();
    _served.reset();
    Net::CallbackComponent::OnDeactivate();
}

void GameBase::CreateHands() {
    for (Core::Player* player : Core::RoomTable::Players()) {
        Platform::GameObject* object = HandTemplate.Instantiate(&player->Owner());
        auto* hand = object ? object->GetComponent<Cards::CardStack>() : nullptr;
        // That seat gets no new hand and the others go on, which is why users of Hand test it for
        // null.
        if (hand == nullptr) {
            Platform::Log::Error("The hand template made no pile");
            continue;
        }
        // Named before it fills itself from the room.
        object->SetActive(false);
        object->SetName("Hand" + std::to_string(player->Seat));
        object->SetAsFirstSibling();
        hand->AreCardsShown = player->Me;
        player->Hand = hand;
        object->SetActive(true);
        hand->SetEnabled(true);
    }
}

void GameBase::DestroyHands() {
    for (Core::Player* player : Core::RoomTable::Players()) {
        // The player's object may itself be gone while the table is torn down.
        if (!Platform::Ref<Core::Player>(player) || player->Hand == nullptr)
            continue;
        if (Platform::Ref<Cards::CardStack>(player->Hand)) {
            player->Hand->SetEnabled(false);
            Platform::GameObject::Destroy(&player->Hand->Owner());
        }
        player->Hand = nullptr;
    }
}

// Runs until StopAllRoutines ends it. _running owns the state while its Handle is suspended, and
// the next assignment destroys it.
Platform::Routine GameBase::Loop() {
    while (true) {
        while (BufferedStatesQueue.empty())
            co_await RoomChanged.Wait();
        _running = std::move(BufferedStatesQueue.front());
        BufferedStatesQueue.pop_front();
        if (Platform::Log::Wants(Platform::LogLevel::Debug))
            Platform::Log::Debug(_running->TypeName() + "\t" + SecondsSinceStart());
        co_await _running->Handle();
        // Raised after Handle, so writes made inside it still use the old number: at step 4 a
        // state writes 5, and this then brings the client to 5. States that return early count as
        // well.
        ++_step;
    }
}

// The reference points into changed and is valid only as long as that set. When thrown during
// CreateState, the exception is caught in OnPropertiesChanged.
const Net::Value& GameBase::Payload(const Net::PropertySet& changed, const char* key,
                                    Net::ValueKind kind) {
    auto it = changed.find(key);
    if (it == changed.end() || it->second.Kind() != kind)
        throw std::invalid_argument(std::string("payload \"") + key + "\" missing or not " +
                                    std::string(Net::ToString(kind)));
    return it->second;
}

}  // namespace Games
