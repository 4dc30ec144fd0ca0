#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/messages/decoded.hpp"
#include "net/property_set.hpp"
#include "net/server_limits.hpp"

// Writing the room's properties and hearing of the writes.
namespace Net::Messages {

struct SetProps {
    static constexpr const char* kType = "setProps";

    PropertySet props;

    nlohmann::json ToJson() const;
};

struct CasProps {
    static constexpr const char* kType = "casProps";

    PropertySet props;
    PropertySet expected;

    nlohmann::json ToJson() const;
};

struct PropsAck {
    static constexpr const char* kType = "propsAck";

    nlohmann::json ToJson() const;
};

// One entry of a property set as the server keeps it: `text` is the value as the JSON encoder
// writes it ("null", "true", "false", an integer, a quoted string or an array of quoted
// strings, no spaces).
struct WriteEntry {
    std::string_view key;
    std::string_view text;

    bool IsNull() const { return text == "null"; }
};

// A setProps or casProps as the server applies it, keys in order. Read by WriteParser (the
// common form, straight from the text) or by PropertyWriteReader (any form).
struct PropertyWrite {
    bool compareAndSet = false;
    std::span<const WriteEntry> props;
    std::span<const WriteEntry> expected;  // empty for setProps
    bool plainKeys = false;                // no key needs an escape (the fast reader's)
};

// Reads a property write from its JSON document. The entries stay valid until the next Read.
class PropertyWriteReader {
  public:
    Decoded<PropertyWrite> Read(const nlohmann::json& message, bool compareAndSet,
                                const ServerLimits& limits);

  private:
    void Collect(const nlohmann::json& properties, std::vector<WriteEntry>& entries);

    std::vector<std::string> _keys;
    std::vector<std::string> _texts;
    std::vector<WriteEntry> _props;
    std::vector<WriteEntry> _expected;
};

// A write that was applied, to the members: the writer (0 for the server's own) and exactly
// the write's entries, null for a removed key.
struct Props {
    static constexpr const char* kType = "props";

    int actor = 0;
    PropertySet props;

    nlohmann::json ToJson() const;
    static std::optional<Props> FromJson(const nlohmann::json& message);

    // The server's text of it, from entries in key order or from the props object's text.
    static void Append(std::string& out, int actor, std::span<const WriteEntry> entries,
                       bool plainKeys = false);
    static void Append(std::string& out, int actor, std::string_view props);
    // The entries as one JSON object, keys in order, no spaces.
    static void AppendObject(std::string& out, std::span<const WriteEntry> entries,
                             bool plainKeys = false);
};

}  // namespace Net::Messages
