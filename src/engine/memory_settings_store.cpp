/*
 * Keeps settings in a map whose values are either an int or a string, and reports real changes
 * through Changed, which a derived store can override to persist them. Each modifying method
 * alters the map first, so the hook sees the new state.
 */
#include "engine/memory_settings_store.hpp"

namespace Platform {

int MemorySettingsStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    // A key that holds a string yields the default here; nothing is converted.
    return value ? *value : defaultValue;
}

void MemorySettingsStore::SetInt(const std::string& key, int value) {
    auto it = _values.find(key);
    // The comparison covers the type as well: storing 1 over the string "1" is a change, storing 1
    // over 1 is not and skips the hook.
    if (it != _values.end() && it->second == Value(value))
        return;
    _values[key] = value;
    Changed();
}

std::string MemorySettingsStore::GetString(const std::string& key,
                                           const std::string& defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void MemorySettingsStore::SetString(const std::string& key, const std::string& value) {
    auto it = _values.find(key);
    if (it != _values.end() && it->second == Value(value))
        return;
    _values[key] = value;
    Changed();
}

bool MemorySettingsStore::HasKey(const std::string& key) const {
    return _values.count(key) != 0;
}

void MemorySettingsStore::DeleteKey(const std::string& key) {
    // erase returns the number of entries removed, so deleting an absent key stays silent.
    if (_values.erase(key) != 0)
        Changed();
}

void MemorySettingsStore::DeleteAll() {
    if (_values.empty())
        return;
    _values.clear();
    Changed();
}

}  // namespace Platform
