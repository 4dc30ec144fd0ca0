/*
 * Merges property writes into a copy and compares a copy with expected values, with Nothing
 * standing for an absent key in both.
 */
#include "net/property_set.hpp"

namespace Net {

void ApplyWrite(PropertySet& copy, const PropertySet& write) {
    for (const auto& [key, value] : write) {
        if (value.IsNothing()) {
            copy.erase(key);
        } else {
            copy.insert_or_assign(key, value);
        }
    }
}

// Keys found only in the copy are ignored, so an empty expected set matches.
bool MatchesExpected(const PropertySet& copy, const PropertySet& expected) {
    for (const auto& [key, value] : expected) {
        auto found = copy.find(key);
        if (found == copy.end()) {
            if (!value.IsNothing()) {
                return false;
            }
        } else if (found->second != value) {
            return false;
        }
    }
    return true;
}

}  // namespace Net
