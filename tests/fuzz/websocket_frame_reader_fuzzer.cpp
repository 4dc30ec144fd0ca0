// The frame reader gives the same events however the stream is split, never hands out more than
// its limit or text that is not UTF-8, and stays broken after an error.
#include <boost/beast/websocket/detail/utf8_checker.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/ws/websocket_frame_reader.hpp"

namespace {

using Reader = Net::WebSocketFrameReader;
constexpr std::size_t kMaxMessage = 4096;

struct Event {
    Reader::Kind kind;
    std::string payload;
    std::uint16_t code;
    bool operator==(const Event&) const = default;
};

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Feeds the bytes in chunks whose sizes cycle through `chunks` and records every event.
std::vector<Event> Read(const std::uint8_t* data, std::size_t size,
                        const std::vector<std::size_t>& chunks) {
    Reader reader(kMaxMessage);
    std::vector<Event> events;
    std::size_t at = 0;
    for (std::size_t step = 0; at < size; ++step) {
        const std::size_t n = std::min(chunks[step % chunks.size()], size - at);
        auto room = reader.Prepare(n);
        Require(room.size() >= n);
        std::memcpy(room.data(), data + at, n);
        reader.Commit(n);
        at += n;
        for (;;) {
            const Reader::Kind kind = reader.Next();
            if (kind == Reader::Kind::NeedMore) {
                break;
            }
            events.push_back({kind, std::string(reader.Payload()), reader.CloseCode()});
            if (kind == Reader::Kind::Error) {
                Require(reader.Next() == Reader::Kind::Error);
                return events;
            }
        }
    }
    return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // The first byte picks how the rest is split.
    const std::vector<std::size_t> chunks = {std::size_t{1} + data[0] % 7, 1, 64, 3};
    const auto whole = Read(data + 1, size - 1, {size});
    const auto split = Read(data + 1, size - 1, chunks);
    Require(whole == split);
    for (const Event& event : whole) {
        if (event.kind == Reader::Kind::Text) {
            Require(event.payload.size() <= kMaxMessage);
            Require(boost::beast::websocket::detail::check_utf8(event.payload.data(),
                                                                event.payload.size()));
        }
        if (event.kind == Reader::Kind::Ping) {
            Require(event.payload.size() <= 125);
        }
        if (event.kind == Reader::Kind::Close) {
            Require(event.code == Reader::kNoStatus ||
                    (event.code >= 1000 && event.code < 5000 && event.code != 1005 &&
                     event.code != 1006 && event.code != 1015));
        }
    }
    return 0;
}
