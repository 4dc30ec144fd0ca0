#include "games/sevens/states/played.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/log.hpp"
#include "games/sevens/game.hpp"
#include "games/sevens/states/state.hpp"

namespace Games::Sevens::States {

namespace {

State ToState(AfterPlay next) {
    switch (next) {
        case AfterPlay::Play:
            return State::Play;
        case AfterPlay::PlayOrSurrend:
            return State::PlayOrSurrend;
        case AfterPlay::RoundEnd:
            return State::RoundEnd;
    }
    return State::RoundEnd;
}

}  // namespace

Platform::Routine Played::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || game.Board == nullptr ||
        game.FirstPlayer == nullptr)
        co_return;
    player->ResetColor();
    Cards::Card* card = Game::TakeOut(player->Hand->Cards, _handCardRef);
    if (card == nullptr) {
        Platform::Log::Error("Played: " + _handCardRef + " is not in the hand of seat " +
                             std::to_string(player->Seat));
        co_return;
    }
    game.Board->Cards.push_back(card);

    Net::PropertySet props;
    Extensions::PropertySetExtensions::Add(props, *player->Hand);
    Extensions::PropertySetExtensions::Add(props, *game.Board);
    Core::Player& next = Core::RoomTable::Right(*player);
    game.CurrentPlayer = &next;
    props[Game::PropCurrent] = next.Seat;
    const AfterPlay after =
        Rules::GetAfterPlay(Game::ToRuleCards(game.Board->Cards), game.FirstPlayer->Seat, next.Seat,
                            static_cast<int>(Core::RoomTable::Players().size()));
    props[Game::PropState] = static_cast<int>(ToState(after));
    game.TrySetProperties(std::move(props));

    co_await card->MoveTo(*game.Board);
}

}  // namespace Games::Sevens::States
