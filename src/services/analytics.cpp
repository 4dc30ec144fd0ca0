#include "services/analytics.hpp"

#include "engine/game_object.hpp"
#include "engine/log.hpp"

namespace Core {

void Analytics::OnCreate() {
    // Cycling the object makes it start like one placed in the scene.
    Owner().SetActive(false);
    Owner().SetActive(true);
}

void Analytics::LogScreen(const std::string& title) {
    Platform::Log::Debug("screen " + title);
}

void Analytics::LogEvent(const std::string& eventCategory, const std::string& eventAction,
                         const std::string& eventLabel, int64_t value) {
    Platform::Log::Debug("event " + eventCategory + "|" + eventAction + "|" + eventLabel + " - " +
                         std::to_string(value));
}

}  // namespace Core
