#pragma once

#include <string>
#include <string_view>

namespace UI {

// Matches picture names against what the user types: both sides lower-cased by the full
// Unicode simple case mapping ("ÅLAND" finds "Åland Islands", "CÔTE" finds "Côte d'Ivoire").
class NameFilter {
  public:
    // Lower-cased UTF-8 text; bytes that are not valid UTF-8 pass through unchanged.
    static std::string Lower(std::string_view text);
    // Whether the lower-cased name contains the lower-cased filter; an empty filter matches all.
    static bool Matches(std::string_view name, std::string_view filter);
};

}  // namespace UI
