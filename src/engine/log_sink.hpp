#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// Where an engine's debug log goes: stderr ("[warning] text") unless echo is off or the line is
// below the echo level, and, while capturing, a list of every line that tests can read. Safe to
// write from any thread.
class LogSink {
  public:
    void Write(LogLevel level, std::string text);
    // Whether a line of this level goes anywhere: a caller may skip building it.
    bool Wants(LogLevel level) const;

    void SetEcho(bool echo);
    // Lines below this level are kept from stderr (still captured). Debug: every line.
    void SetEchoLevel(LogLevel lowest);
    void Capture(bool keep);
    std::vector<LogLine> Lines() const;
    // Whether a kept line of at least this level contains the text.
    bool Contains(std::string_view text, LogLevel atLeast = LogLevel::Debug) const;
    void Clear();

    static void WriteToStderr(LogLevel level, std::string_view text);

  private:
    mutable std::mutex _mutex;
    bool _echo = true;
    LogLevel _echoLevel = LogLevel::Debug;
    bool _capture = false;
    std::vector<LogLine> _lines;
};

}  // namespace Platform
