/*
 * Connects the room's replicated properties to the Sevens table. CreateState turns a state number
 * from the room into the object that handles it, and ReadFields sets the leader, the last taker
 * and the table from a whole room. The callback given to Table sets the same two players from a
 * shown position. Questions about cards go to the shared trick rules, which work on plain faces
 * and not on scene objects.
 */
#include "games/sevens/game.hpp"

#include <stdexcept>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "games/sevens/states/game_end.hpp"
#include "games/sevens/states/game_start.hpp"
#include "games/sevens/states/play.hpp"
#include "games/sevens/states/play_or_surrend.hpp"
#include "games/sevens/states/played.hpp"
#include "games/sevens/states/round_end.hpp"
#include "games/sevens/states/round_start.hpp"
#include "games/sevens/states/shuffle.hpp"
#include "games/sevens/states/state.hpp"
#include "games/sevens/states/surrended.hpp"
#include "games/sevens/states/vote.hpp"
#include "net/room.hpp"
#include "net/room_client.hpp"

namespace Games::Sevens {

using ::Rules::Sevens::TrickRules;

bool Game::IsValuableCard(const Cards::Card& card) {
    return TrickRules::IsValuableCard(FaceOf(card));
}

bool Game::IsContinuationCard(const Cards::Card& card) const {
    // The board comes from the position shown, not from the scene's board pile. Before any
    // position is shown the rules are asked with an empty board.
    const auto& shown = Table.Shown();
    const std::vector<RuleCard> board =
        shown ? ::Rules::Faces(shown->board) : std::vector<RuleCard>{};
    return TrickRules::IsContinuationCard(FaceOf(card), board);
}

// The callback captures this, so the controller has to stay at one address for as long as Table
// may call it.
Game::Game()
    : Table(*this, [this](const ::Rules::Sevens::Position& shown) {
          FirstPlayer = PlayerAt(shown.first);
          LastPlayer = PlayerAt(shown.last);
      }) {}

bool Game::OtherHumansInRoom() {
    Net::RoomClient* client = Client();
    const Net::Room* room = client ? client->CurrentRoom() : nullptr;
    // The member count includes this client, so a room of one gives false, as does having no
    // client or no room.
    return room != nullptr && room->members.size() > 1;
}

std::unique_ptr<StateImpl> Game::CreateState(int state, const Net::PropertySet& changed) {
    using namespace States;
    // The number comes from outside and the cast accepts any int, so a value that matches no case
    // reaches the throw after the switch.
    switch (static_cast<State>(state)) {
        case State::GameStart:
            return std::make_unique<GameStart>(*this);
        // Shuffle and Played are the only states built with a value from the write that brought
        // them, a seed and a card name; the others get just the controller.
        case State::Shuffle:
            return std::make_unique<Shuffle>(
                *this, Payload(changed, PropSeed, Net::ValueKind::Int).AsInt());
        case State::RoundStart:
            return std::make_unique<RoundStart>(*this);
        case State::Play:
            return std::make_unique<Play>(*this);
        case State::Played:
            return std::make_unique<Played>(
                *this, Payload(changed, PropDropCard, Net::ValueKind::String).AsString());
        case State::PlayOrSurrend:
            return std::make_unique<PlayOrSurrend>(*this);
        case State::Surrended:
            return std::make_unique<Surrended>(*this);
        case State::RoundEnd:
            return std::make_unique<RoundEnd>(*this);
        case State::GameEnd:
            return std::make_unique<GameEnd>(*this);
        case State::Vote:
            return std::make_unique<Vote>(*this);
    }
    throw std::out_of_range("state " + std::to_string(state) + " is not a Sevens state");
}

std::string Game::StateName(int state) const {
    // An unknown number is answered with its digits, -1 giving "-1", where CreateState would
    // throw.
    if (state < 0 || state >= States::kStateCount)
        return std::to_string(state);
    return States::ToString(static_cast<States::State>(state));
}

void Game::ReadFields(const Net::PropertySet& room) {
    FirstPlayer = PlayerAt(GetInt(room, PropFirst));
    LastPlayer = PlayerAt(GetInt(room, PropLast));
    Table.Read(room, static_cast<int>(Core::RoomTable::Players().size()));
    // A room read afresh starts with no decision pending, whatever was being waited for before.
    InPlay = false;
}

void Game::OnHide() {
    TeamGameBase::OnHide();
    InPlay = false;
}

}  // namespace Games::Sevens
