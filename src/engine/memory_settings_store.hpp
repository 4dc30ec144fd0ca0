#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/settings_store.hpp"

namespace Platform {

// Settings kept in memory only (the default of an engine, and what tests use).
class MemorySettingsStore : public SettingsStore {
  public:
    using Value = std::variant<int, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key,
                          const std::string& defaultValue = {}) const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Save() override { return true; }

    const Values& All() const { return _values; }

  protected:
    // Called after every change that altered something.
    virtual void Changed() {}
    Values& MutableValues() { return _values; }

  private:
    Values _values;
};

}  // namespace Platform
