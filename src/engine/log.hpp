#pragma once

#include <string>

#include "engine/log_sink.hpp"

namespace Platform {

// The debug log: lines go to the current engine's sink, or to stderr outside any engine.
class Log {
  public:
    static void Debug(std::string text) { Write(LogLevel::Debug, std::move(text)); }
    static void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
    static void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
    static void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }
    static void Write(LogLevel level, std::string text);
    // Whether a line of this level is kept or shown anywhere.
    static bool Wants(LogLevel level);
};

}  // namespace Platform
