#pragma once

#include <boost/asio/buffer.hpp>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Net {

// Builds one gather-write of several server frames (unmasked): each frame is a small header
// followed by its payload, which is referenced, not copied. The payloads must outlive the write.
class WebSocketFrameWriter {
  public:
    static constexpr std::uint8_t kText = 0x1;
    static constexpr std::uint8_t kClose = 0x8;
    static constexpr std::uint8_t kPing = 0x9;
    static constexpr std::uint8_t kPong = 0xA;

    void Add(std::uint8_t opcode, std::string_view payload);
    // The buffers of every frame added since Clear, in order.
    const std::vector<boost::asio::const_buffer>& Buffers();
    std::size_t Bytes() const { return _bytes; }
    bool Empty() const { return _payloads.empty(); }
    void Clear();

    // Writes the header of a final, unmasked frame into out (at least 10 bytes); returns its size.
    static std::size_t EncodeHeader(std::uint8_t opcode, std::size_t payloadSize,
                                    std::uint8_t* out);

  private:
    struct Entry {
        std::size_t headerOffset;
        std::size_t headerSize;
        std::string_view payload;
    };
    std::vector<std::uint8_t> _headers;
    std::vector<Entry> _payloads;
    std::vector<boost::asio::const_buffer> _buffers;
    std::size_t _bytes = 0;
};

}  // namespace Net
