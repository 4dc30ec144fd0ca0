/*
 * Declares static access to settings, so callers need no reference to an engine or its store.
 */
#pragma once

#include <string>

namespace Platform {

// The current engine's settings store, reached statically.
class Prefs {
  public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Returns the store's own result, so a caller can notice that values were not saved.
    static bool Save();
};

}  // namespace Platform
