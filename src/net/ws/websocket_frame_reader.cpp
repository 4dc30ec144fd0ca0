/*
 * Turns a client's raw byte stream into text messages, pings, closes and errors. Input lands at
 * the end of one buffer through Prepare and Commit, and Next decodes frames from its front,
 * unmasking them in place. Pieces of a fragmented message collect in a separate string until the
 * final one arrives. Payloads are views into that storage, so a caller must finish with one before
 * asking for more, and should call Next until it reports NeedMore. The first error is final.
 */
#include "net/ws/websocket_frame_reader.hpp"

#include <boost/beast/websocket/detail/utf8_checker.hpp>
#include <cstring>

namespace Net {

namespace {

constexpr std::size_t kKeptBufferBytes = 16 * 1024;

constexpr std::uint8_t kContinuation = 0x0;
constexpr std::uint8_t kText = 0x1;
constexpr std::uint8_t kBinary = 0x2;
constexpr std::uint8_t kClose = 0x8;
constexpr std::uint8_t kPing = 0x9;
constexpr std::uint8_t kPong = 0xA;

// Key and data are both copied in memory order, so the XOR gives the same bytes on any endianness.
// The word loop leaves i a multiple of 4, so the tail starts again at key[0].
void Unmask(char* data, std::size_t size, const std::uint8_t key[4]) {
    std::size_t i = 0;
    // Word at a time: the payloads here are a few hundred bytes and this is on every message.
    std::uint32_t key32;
    std::memcpy(&key32, key, 4);
    for (; i + 4 <= size; i += 4) {
        std::uint32_t word;
        std::memcpy(&word, data + i, 4);
        word ^= key32;
        std::memcpy(data + i, &word, 4);
    }
    for (; i < size; ++i) {
        data[i] = static_cast<char>(data[i] ^ key[i % 4]);
    }
}

// The codes a peer may send: those defined for use on the wire, and the registered and private
// ranges. 1005, 1006 and 1015 only ever describe a close locally; the rest are reserved.
bool IsSendableCloseCode(std::uint16_t code) {
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) ||
           (code >= 3000 && code <= 4999);
}

bool IsUtf8(std::string_view text) {
    return boost::beast::websocket::detail::check_utf8(text.data(), text.size());
}

}  // namespace

WebSocketFrameReader::WebSocketFrameReader(std::size_t maxMessageBytes)
    : _maxMessageBytes(maxMessageBytes) {}

// Moves unparsed bytes to the front before growing, so space used by parsed frames is reused. The
// span may be larger than asked for, and Commit must not be given more than its size.
std::span<char> WebSocketFrameReader::Prepare(std::size_t bytes) {
    Compact();
    if (_buffer.size() - _end < bytes) {
        _buffer.resize(_end + bytes);
    }
    return {_buffer.data() + _end, _buffer.size() - _end};
}

void WebSocketFrameReader::Commit(std::size_t bytes) {
    _end += bytes;
}

void WebSocketFrameReader::Compact() {
    if (_begin == _end && _buffer.size() > kKeptBufferBytes) {
        // After a rare big message, give the memory back: thousands of connections sit idle.
        std::vector<char>().swap(_buffer);
        // Pieces of an unfinished message must survive, even though the input buffer itself is
        // empty at this point.
        if (!_inFragmentedMessage) {
            _fragments = std::string();
        }
        _begin = _end = 0;
        return;
    }
    if (_begin == 0) {
        return;
    }
    std::memmove(_buffer.data(), _buffer.data() + _begin, _end - _begin);
    _end -= _begin;
    _begin = 0;
}

// The text is kept as a view, so it has to outlive the reader's use of it; the callers here pass
// string literals.
WebSocketFrameReader::Kind WebSocketFrameReader::Fail(std::uint16_t code, std::string_view why) {
    _failed = true;
    _closeCode = code;
    _payload = why;
    return Kind::Error;
}

WebSocketFrameReader::Kind WebSocketFrameReader::Next() {
    if (_failed) {
        return Kind::Error;
    }
    for (;;) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(_buffer.data() + _begin);
        const std::size_t available = _end - _begin;
        // Nothing is consumed until a whole frame is present, so each NeedMore return leaves
        // _begin alone and the header is parsed again on the next call.
        if (available < 2) {
            return Kind::NeedMore;
        }
        const bool fin = (bytes[0] & 0x80) != 0;
        const std::uint8_t opcode = bytes[0] & 0x0F;
        if ((bytes[0] & 0x70) != 0) {
            return Fail(kProtocolError, "reserved bits set");
        }
        if ((bytes[1] & 0x80) == 0) {
            return Fail(kProtocolError, "unmasked client frame");
        }
        std::size_t headerSize = 2;
        std::uint64_t length = bytes[1] & 0x7F;
        if (length == 126) {
            headerSize = 4;
            if (available < headerSize) {
                return Kind::NeedMore;
            }
            // Extended lengths are big-endian: bytes 0x01 0x2C give 256 + 44 = 300.
            length = (std::uint64_t{bytes[2]} << 8) | bytes[3];
        } else if (length == 127) {
            headerSize = 10;
            if (available < headerSize) {
                return Kind::NeedMore;
            }
            length = 0;
            for (int i = 2; i < 10; ++i) {
                length = (length << 8) | bytes[i];
            }
        }
        const bool control = (opcode & 0x8) != 0;
        if (control && (!fin || length > 125)) {
            return Fail(kProtocolError, "bad control frame");
        }
        // The limit covers the message as a whole: with a limit of 1000 and 600 bytes collected, a
        // 500-byte piece fails. Testing length alone first keeps the sum from wrapping on a huge
        // 64-bit length. The check runs on the header, before any buffer is grown for the payload.
        const std::size_t before = _inFragmentedMessage ? _fragments.size() : 0;
        if (!control && (length > _maxMessageBytes || length + before > _maxMessageBytes)) {
            return Fail(kTooBig, "message too big");
        }
        headerSize += 4;  // mask key
        if (available < headerSize + length) {
            // Makes room for the entire frame in one step instead of growing on every read. A
            // 1000-byte payload needs 4 + 4 + 1000 = 1008 bytes from the start of the compacted
            // buffer. The pointer in bytes is stale after this, hence the immediate return.
            if (_buffer.size() < _begin + headerSize + length) {
                Compact();
                _buffer.resize(headerSize + length);
            }
            return Kind::NeedMore;
        }
        std::uint8_t key[4];
        std::memcpy(key, bytes + headerSize - 4, 4);
        char* payload = _buffer.data() + _begin + headerSize;
        const auto size = static_cast<std::size_t>(length);
        Unmask(payload, size, key);
        // Consumed before the opcode is looked at; the payload view stays usable because the bytes
        // are not moved until the next Compact.
        _begin += headerSize + size;
        const std::string_view data(payload, size);

        switch (opcode) {
            case kText:
                if (_inFragmentedMessage) {
                    return Fail(kProtocolError, "text frame inside a fragmented message");
                }
                if (fin) {
                    return TextMessage(data);
                }
                _fragments.assign(data);
                _inFragmentedMessage = true;
                continue;
            case kContinuation:
                if (!_inFragmentedMessage) {
                    return Fail(kProtocolError, "continuation without a message");
                }
                // Control frames may arrive between pieces; they leave _fragments and the flag
                // untouched, so the message resumes here afterwards.
                _fragments.append(data);
                if (!fin) {
                    continue;
                }
                _inFragmentedMessage = false;
                // UTF-8 is checked on the joined text only, since a character may be split across
                // two pieces.
                return TextMessage(_fragments);
            case kBinary:
                return Fail(kUnsupportedData, "binary frames are not accepted");
            case kPing:
                _payload = data;
                return Kind::Ping;
            case kPong:
                continue;
            case kClose:
                return CloseFrame(data);
            default:
                return Fail(kProtocolError, "unknown opcode");
        }
    }
}

WebSocketFrameReader::Kind WebSocketFrameReader::TextMessage(std::string_view text) {
    if (!IsUtf8(text)) {
        return Fail(kInvalidPayload, "text message is not UTF-8");
    }
    _payload = text;
    return Kind::Text;
}

// An empty close frame is legal and reports kNoStatus. Otherwise the first two bytes are the code
// and the rest is the reason, so a single byte cannot be valid.
WebSocketFrameReader::Kind WebSocketFrameReader::CloseFrame(std::string_view data) {
    if (data.empty()) {
        _closeCode = kNoStatus;
        _payload = {};
        return Kind::Close;
    }
    if (data.size() == 1) {
        return Fail(kProtocolError, "bad close frame");
    }
    // Big-endian: 0x03 0xE8 gives 1000. The casts to unsigned stop a negative char from spreading
    // its sign bits into the code.
    const auto code = static_cast<std::uint16_t>((static_cast<std::uint8_t>(data[0]) << 8) |
                                                 static_cast<std::uint8_t>(data[1]));
    if (!IsSendableCloseCode(code)) {
        return Fail(kProtocolError, "reserved close code");
    }
    if (!IsUtf8(data.substr(2))) {
        return Fail(kInvalidPayload, "close reason is not UTF-8");
    }
    _closeCode = code;
    _payload = data.substr(2);
    return Kind::Close;
}

}  // namespace Net
