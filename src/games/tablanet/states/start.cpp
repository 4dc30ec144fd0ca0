#include "games/tablanet/states/start.hpp"

#include "games/tablanet/game.hpp"
#include "games/tablanet/states/state.hpp"
#include "ui/taken_cards_view.hpp"
#include "utils/g_random.hpp"

namespace Games::Tablanet::States {

Platform::Routine Start::Handle() {
    if (Ctx.TakenCards != nullptr)
        Ctx.TakenCards->Forget();
    // Every client proposes a seed of its own; the first write applied is the room's.
    co_await Ctx.Table.Run(Ctx.Table.Entering(static_cast<int>(State::Start)),
                           Utils::GRandom::Instance().Next());
}

}  // namespace Games::Tablanet::States
