#include "games/sevens/states/game_start.hpp"

#include "games/sevens/game.hpp"
#include "games/sevens/states/state.hpp"
#include "ui/taken_cards_view.hpp"
#include "utils/g_random.hpp"

namespace Games::Sevens::States {

Platform::Routine GameStart::Handle() {
    if (Ctx.TakenCards != nullptr)
        Ctx.TakenCards->Forget();
    // Every client proposes a seed of its own; the first write applied is the room's.
    co_await Ctx.Table.Run(Ctx.Table.Entering(static_cast<int>(State::GameStart)),
                           Utils::GRandom::Instance().Next());
}

}  // namespace Games::Sevens::States
