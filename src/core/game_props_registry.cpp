/*
 * Looks up, for each game, the function that makes its room properties. The map lives in the
 * current engine's statics, so registrations belong to that engine.
 */
#include "core/game_props_registry.hpp"

#include "engine/engine.hpp"

namespace Core {

GamePropsRegistry::Registry& GamePropsRegistry::Current() {
    return Platform::Engine::Current().Statics<Registry>();
}

void GamePropsRegistry::Register(GameName game, Getter getter) {
    Current().getters[game] = std::move(getter);
}

void GamePropsRegistry::Unregister(GameName game) {
    Current().getters.erase(game);
}

bool GamePropsRegistry::Has(GameName game) {
    return Find(game) != nullptr;
}

const GamePropsRegistry::Getter* GamePropsRegistry::Find(GameName game) {
    auto& getters = Current().getters;
    auto it = getters.find(game);
    // An empty function counts as not registered, so a getter that is returned can be called.
    return it == getters.end() || !it->second ? nullptr : &it->second;
}

}  // namespace Core
