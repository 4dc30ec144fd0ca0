#pragma once

#include <string>

namespace Platform {

// Per-user settings: integers and strings by key. An integer and a string are different kinds of
// value: reading a key as the other kind gives the default.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::string GetString(const std::string& key,
                                  const std::string& defaultValue = {}) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every change so far durable; returns false (and logs) when that failed.
    virtual bool Save() = 0;
    // Whether this program is the only one using these settings for the player's identity; a
    // second program started on the same settings gets false (and goes online as someone new).
    virtual bool OwnsIdentity() { return true; }
};

}  // namespace Platform
