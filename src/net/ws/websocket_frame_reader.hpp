#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Net {

// Incremental parser of the frames a WebSocket client sends (masked, no extensions).
// Bytes go in through Prepare/Commit; Next() hands out whole messages and control frames.
class WebSocketFrameReader {
  public:
    enum class Kind {
        NeedMore,  // no complete frame buffered
        Text,      // a whole text message in Payload()
        Ping,      // Payload() is the ping data to echo in a pong
        Pong,
        Close,  // the peer closes; CloseCode() and Payload() (the reason)
        Error,  // the stream is broken; CloseCode() says why, Payload() explains
    };

    // Close codes used on errors.
    static constexpr std::uint16_t kProtocolError = 1002;
    static constexpr std::uint16_t kUnsupportedData = 1003;
    static constexpr std::uint16_t kNoStatus = 1005;
    static constexpr std::uint16_t kInvalidPayload = 1007;
    static constexpr std::uint16_t kTooBig = 1009;

    explicit WebSocketFrameReader(std::size_t maxMessageBytes);

    // Room for at least `bytes` more input; Commit says how many were written into it.
    std::span<char> Prepare(std::size_t bytes);
    void Commit(std::size_t bytes);

    // Parses the next event. After Error, every later call returns Error again.
    Kind Next();

    // Valid until the next call of Next, Prepare or Commit.
    std::string_view Payload() const { return _payload; }
    std::uint16_t CloseCode() const { return _closeCode; }

  private:
    Kind Fail(std::uint16_t code, std::string_view why);
    Kind TextMessage(std::string_view text);
    Kind CloseFrame(std::string_view data);
    void Compact();

    std::size_t _maxMessageBytes;
    std::vector<char> _buffer;
    std::size_t _begin = 0;  // first unparsed byte
    std::size_t _end = 0;    // one past the last received byte
    std::string _fragments;  // text message built from continuation frames
    bool _inFragmentedMessage = false;
    bool _failed = false;
    std::string_view _payload;
    std::uint16_t _closeCode = 0;
};

}  // namespace Net
