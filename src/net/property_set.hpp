#pragma once

#include <map>
#include <string>

#include "net/value.hpp"

namespace Net {

// Room properties by key, iterated in key order so that every run sees the same order.
using PropertySet = std::map<std::string, Value, std::less<>>;

// Merges a write into a copy: entries replace, a Nothing value removes the key.
void ApplyWrite(PropertySet& copy, const PropertySet& write);

// True when every expected key holds the expected value; an expected Nothing matches an absent key.
bool MatchesExpected(const PropertySet& copy, const PropertySet& expected);

}  // namespace Net
