/*
 * Routes both calls through the current engine's settings, converting the default as well, and
 * saves the store after every write.
 */
#include "utils/prefs_util.hpp"

#include "engine/engine.hpp"
#include "engine/settings_store.hpp"

namespace Utils {

bool PrefsUtil::GetBoolean(const std::string& key, bool defaultValue) {
    return Platform::Engine::Current().Settings().GetInt(key, defaultValue ? 1 : 0) != 0;
}

void PrefsUtil::SetBoolean(const std::string& key, bool value) {
    auto& settings = Platform::Engine::Current().Settings();
    settings.SetInt(key, value ? 1 : 0);
    settings.Save();
}

}  // namespace Utils
