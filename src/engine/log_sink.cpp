/*
 * Sends log lines to stderr, to a captured list, or to both, as two independent switches decide.
 * One mutex guards the switches and the list, so settings can change while other threads write.
 * WriteToStderr touches no member and takes no lock, which lets Write call it while holding the
 * mutex.
 */
#include "engine/log_sink.hpp"

#include <cstdio>

namespace Platform {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void LogSink::Write(LogLevel level, std::string text) {
    std::lock_guard lock(_mutex);
    if (_echo && level >= _echoLevel)
        WriteToStderr(level, text);
    // Comes after the echo because the move empties text.
    if (_capture)
        _lines.push_back({level, std::move(text)});
}

bool LogSink::Wants(LogLevel level) const {
    std::lock_guard lock(_mutex);
    return _capture || (_echo && level >= _echoLevel);
}

void LogSink::SetEcho(bool echo) {
    std::lock_guard lock(_mutex);
    _echo = echo;
}

void LogSink::SetEchoLevel(LogLevel lowest) {
    std::lock_guard lock(_mutex);
    _echoLevel = lowest;
}

// Turning capture off keeps the lines gathered so far; Clear removes them.
void LogSink::Capture(bool keep) {
    std::lock_guard lock(_mutex);
    _capture = keep;
}

// Returns a copy, so the caller can walk it while other threads keep logging.
std::vector<LogLine> LogSink::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

bool LogSink::Contains(std::string_view text, LogLevel atLeast) const {
    std::lock_guard lock(_mutex);
    for (const auto& line : _lines) {
        if (line.level >= atLeast && line.text.find(text) != std::string::npos)
            return true;
    }
    return false;
}

void LogSink::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

void LogSink::WriteToStderr(LogLevel level, std::string_view text) {
    auto name = LogLevelName(level);
    // A string_view need not end in a null character, so the lengths are passed as precisions.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
}

}  // namespace Platform
