/*
 * Builds a log line in memory and writes it in one piece. Field quotes a value only where it must,
 * while LogLine quotes the message every time and appends the fields as they come.
 */
#include "server/log_line.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Server {

namespace {

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + '"';
}

}  // namespace

std::string Field(std::string_view key, std::string_view value) {
    // An empty value is quoted too: Field("a", "") gives a="", "30" stays bare, and "x y" becomes
    // "x y" in quotes.
    const bool bare = !value.empty() && value.find_first_of(" \"\\=\n") == std::string_view::npos;
    return std::string(key) + '=' + (bare ? std::string(value) : Quoted(value));
}

void LogLine(std::string_view message, std::string_view fields, std::string_view level) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    // gmtime_r fills the caller's own buffer, so loops that log at the same time do not share one.
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::string text = "ts=";
    text.reserve(message.size() + fields.size() + 64);
    text.append(stamp).append(" level=").append(level).append(" msg=").append(Quoted(message));
    if (!fields.empty()) {
        text.append(" ").append(fields);
    }
    text.append("\n");
    // One write per line, so the lines of several loops do not mix.
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace Server
