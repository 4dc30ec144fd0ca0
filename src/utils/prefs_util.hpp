#pragma once

#include <string>

namespace Utils {

// Booleans in the current engine's settings store, kept as the integers 1 and 0.
class PrefsUtil {
  public:
    // Whether the integer under key (defaultValue when absent) is non-zero.
    static bool GetBoolean(const std::string& key, bool defaultValue);
    static void SetBoolean(const std::string& key, bool value);
};

}  // namespace Utils
