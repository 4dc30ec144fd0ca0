#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/messages/property_messages.hpp"
#include "net/server_limits.hpp"

namespace Net {

// Reads the hot messages, "setProps" and "casProps", straight from their text into reused
// buffers, without building a JSON document. It takes only the plain common form: a message it
// accepts is valid JSON whose property sets are within the limits, holding no duplicate keys and
// no escaped strings. Anything else (malformed, over a limit, a wrong kind, an escape, a
// duplicate) is refused, and the caller then reads the message the general way, which gives
// the same answer for the common form and the proper error for the rest. Both readers hand the
// write to the same apply path.
class WriteParser {
  public:
    using Entry = Messages::WriteEntry;

    explicit WriteParser(ServerLimits limits) : _limits(limits) {}

    // True when the message is a version 1 setProps or casProps in the common form, with its
    // "props" (and for casProps its "expected"). The views stay valid until the next Parse and
    // point into the message or into this parser.
    bool Parse(std::string_view message);

    bool CompareAndSet() const { return _compareAndSet; }
    // In key order, as the JSON encoder orders an object.
    std::span<const Entry> Props() const { return _props; }
    std::span<const Entry> Expected() const { return _expected; }
    // The write as the server applies it (a setProps tests nothing, whatever it carries).
    Messages::PropertyWrite Write() const {
        return {_compareAndSet, _props,
                _compareAndSet ? std::span<const Entry>(_expected) : std::span<const Entry>(),
                true};
    }

    // Appends the props as one JSON object, keys in order, no spaces.
    void AppendProps(std::string& out) const;

  private:
    bool SkipSpace();
    bool Consume(char c);
    bool String(std::string_view& content);
    bool Integer(std::string_view& text);
    bool Literal(std::string_view word, std::string_view& text);
    bool StringArray(std::string_view& text);
    bool Value(std::string_view& text);
    bool PropertySet(std::vector<Entry>& entries);
    bool Ignored();

    ServerLimits _limits;
    const char* _at = nullptr;
    const char* _end = nullptr;
    bool _compareAndSet = false;
    std::vector<Entry> _props;
    std::vector<Entry> _expected;
    std::vector<Entry> _scratch;
    std::string _canonical;  // arrays written without their spaces
};

}  // namespace Net
