/*
 * Finds, stores and erases a room's properties in one vector sorted by key, where a binary search
 * yields both a match and the place for a new entry. The byte count is adjusted with each change
 * instead of being summed on request.
 */
#include "net/room_properties.hpp"

#include <algorithm>

namespace Net {

namespace {

bool KeyBefore(const RoomProperties::Entry& entry, std::string_view key) {
    return std::string_view(entry.key) < key;
}

}  // namespace

std::vector<RoomProperties::Entry>::iterator RoomProperties::LowerBound(std::string_view key) {
    return std::lower_bound(_entries.begin(), _entries.end(), key, KeyBefore);
}

std::vector<RoomProperties::Entry>::const_iterator RoomProperties::LowerBound(
    std::string_view key) const {
    return std::lower_bound(_entries.begin(), _entries.end(), key, KeyBefore);
}

const std::string* RoomProperties::Find(std::string_view key) const {
    auto found = LowerBound(key);
    return found != _entries.end() && found->key == key ? &found->text : nullptr;
}

void RoomProperties::Set(std::string_view key, std::string_view text) {
    auto found = LowerBound(key);
    if (found != _entries.end() && found->key == key) {
        // Replacing the text 1 of key ab by 10 takes the count from 3 to 2 here and to 4 at the
        // end; the key's own bytes stay counted.
        _bytes -= found->text.size();
        found->text.assign(text);
    } else {
        _entries.insert(found, Entry{std::string(key), std::string(text)});
        _bytes += key.size();
    }
    _bytes += text.size();
}

void RoomProperties::Erase(std::string_view key) {
    auto found = LowerBound(key);
    if (found != _entries.end() && found->key == key) {
        _bytes -= found->key.size() + found->text.size();
        _entries.erase(found);
    }
}

}  // namespace Net
