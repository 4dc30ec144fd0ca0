/*
 * Collects frames for a single gather-write. Add packs the headers into one shared byte vector and
 * records where each lies; Buffers then turns those records into a buffer list, and Clear readies
 * the writer for the next batch. The returned list points into the writer, so neither Add nor
 * Clear may run while a write uses it.
 */
#include "net/ws/websocket_frame_writer.hpp"

namespace Net {

std::size_t WebSocketFrameWriter::EncodeHeader(std::uint8_t opcode, std::size_t payloadSize,
                                               std::uint8_t* out) {
    out[0] = static_cast<std::uint8_t>(0x80 | opcode);
    // The shortest length form is chosen: 125 fits in the second byte, 300 becomes 126, 0x01,
    // 0x2C, and 65536 takes the eight-byte form.
    if (payloadSize < 126) {
        out[1] = static_cast<std::uint8_t>(payloadSize);
        return 2;
    }
    if (payloadSize <= 0xFFFF) {
        out[1] = 126;
        out[2] = static_cast<std::uint8_t>(payloadSize >> 8);
        out[3] = static_cast<std::uint8_t>(payloadSize);
        return 4;
    }
    out[1] = 127;
    auto size = static_cast<std::uint64_t>(payloadSize);
    for (int i = 9; i >= 2; --i) {
        out[i] = static_cast<std::uint8_t>(size);
        size >>= 8;
    }
    return 10;
}

void WebSocketFrameWriter::Add(std::uint8_t opcode, std::string_view payload) {
    const std::size_t offset = _headers.size();
    // Reserves the largest possible header, then trims to the size actually written.
    _headers.resize(offset + 10);
    const std::size_t size = EncodeHeader(opcode, payload.size(), _headers.data() + offset);
    _headers.resize(offset + size);
    _payloads.push_back({offset, size, payload});
    _bytes += size + payload.size();
}

const std::vector<boost::asio::const_buffer>& WebSocketFrameWriter::Buffers() {
    // Built only now: _headers may have moved while frames were added.
    _buffers.clear();
    for (const Entry& entry : _payloads) {
        _buffers.emplace_back(_headers.data() + entry.headerOffset, entry.headerSize);
        if (!entry.payload.empty()) {
            _buffers.emplace_back(entry.payload.data(), entry.payload.size());
        }
    }
    return _buffers;
}

void WebSocketFrameWriter::Clear() {
    _headers.clear();
    _payloads.clear();
    _buffers.clear();
    _bytes = 0;
}

}  // namespace Net
