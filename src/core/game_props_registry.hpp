#pragma once

#include <functional>
#include <map>
#include <string_view>

#include "core/game_name.hpp"
#include "net/property_set.hpp"

namespace Core {

// The initial room properties of each game this build carries (each game's Props::Get), per
// client. The program registers the games it links; the lobby asks here when it creates a
// room, so a game that is not built in is a clear error instead of a crash.
class GamePropsRegistry {
  public:
    using Getter = std::function<Net::PropertySet()>;

    // Replaces an earlier getter of the same game.
    static void Register(GameName game, Getter getter);
    static void Unregister(GameName game);
    static bool Has(GameName game);
    // The game's initial properties, or nothing when the game is not registered.
    static const Getter* Find(GameName game);

    struct Registry {
        std::map<GameName, Getter> getters;
    };

  private:
    static Registry& Current();
};

}  // namespace Core
