#pragma once

#include <string>
#include <string_view>

namespace Server {

// One line to stderr: ts=... level=... msg="..." and then the given key=value fields, so that
// the daemon's log can be read by machines as well as by people.
void LogLine(std::string_view message, std::string_view fields = {},
             std::string_view level = "info");

// A field's value as the format wants it: bare when it needs no quotes.
std::string Field(std::string_view key, std::string_view value);

}  // namespace Server
