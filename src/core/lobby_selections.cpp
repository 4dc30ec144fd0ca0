/*
 * Keeps the lobby's selections as one instance per engine, created and owned by the engine's
 * statics.
 */
#include "core/lobby_selections.hpp"

#include "engine/engine.hpp"

namespace Core {

LobbySelections& LobbySelections::Current() {
    return Platform::Engine::Current().Statics<LobbySelections>();
}

}  // namespace Core
