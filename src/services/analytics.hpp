#pragma once

#include <cstdint>
#include <string>

#include "utils/singleton_component.hpp"

namespace Core {

// Screens and events, written to the debug log.
class Analytics : public Utils::SingletonComponent<Analytics> {
  public:
    // "screen <title>"
    void LogScreen(const std::string& title);
    // "event <category>|<action>|<label> - <value>"
    void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                  const std::string& eventLabel, int64_t value);

  protected:
    void OnCreate() override;
};

}  // namespace Core
