/*
 * Passes each static settings call straight to the store of the current engine. Nothing is kept
 * here, so values, defaults and persistence all follow that store's rules.
 */
#include "engine/prefs.hpp"

#include "engine/engine.hpp"
#include "engine/settings_store.hpp"

namespace Platform {

namespace {
// Looked up anew on every call, never cached, so calls follow whichever engine is current at that
// moment.
SettingsStore& Store() {
    return Engine::Current().Settings();
}
}  // namespace

int Prefs::GetInt(const std::string& key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void Prefs::SetInt(const std::string& key, int value) {
    Store().SetInt(key, value);
}
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}
bool Prefs::HasKey(const std::string& key) {
    return Store().HasKey(key);
}
void Prefs::DeleteKey(const std::string& key) {
    Store().DeleteKey(key);
}
void Prefs::DeleteAll() {
    Store().DeleteAll();
}
bool Prefs::Save() {
    return Store().Save();
}

}  // namespace Platform
