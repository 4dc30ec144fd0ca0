#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Net {

// A room's custom properties on the server: each key with its value as encoded JSON text (no
// spaces, as the encoder writes it). Equal values have equal texts, so a compare-and-set is a
// string comparison, and a stored value goes into a message without being encoded again.
// Kept sorted by key in one array: rooms hold few keys and are read far more than resized.
class RoomProperties {
  public:
    struct Entry {
        std::string key;
        std::string text;
    };

    // The value's text, or nullptr when the key is absent.
    const std::string* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // Stores a value's text; an existing key keeps its buffer.
    void Set(std::string_view key, std::string_view text);
    void Erase(std::string_view key);

    std::size_t Size() const { return _entries.size(); }
    // Keys and value texts together.
    std::size_t Bytes() const { return _bytes; }
    // In key order.
    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }

  private:
    std::vector<Entry>::iterator LowerBound(std::string_view key);
    std::vector<Entry>::const_iterator LowerBound(std::string_view key) const;

    std::vector<Entry> _entries;
    std::size_t _bytes = 0;
};

}  // namespace Net
