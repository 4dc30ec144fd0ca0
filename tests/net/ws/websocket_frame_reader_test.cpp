/*
 * Checks the WebSocket frame reader against hand-built byte streams. ClientFrame encodes one
 * frame, and Parse feeds a stream to a fresh reader in chunks and records the events up to the
 * first error. The tests cover reassembly, close codes, UTF-8 checks and the code that goes with
 * each kind of broken input. The last test drives the reader directly, because Parse stops at the
 * first error.
 */
#include "net/ws/websocket_frame_reader.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Kind = Net::WebSocketFrameReader::Kind;

// A client frame: FIN flag, opcode, masked payload.
std::string ClientFrame(std::uint8_t opcode, const std::string& payload, bool fin = true,
                        bool masked = true) {
    std::string out;
    // The top bit marks the last frame of a message: text opcode 0x1 gives 0x81 when final and
    // 0x01 when more fragments follow.
    out.push_back(static_cast<char>((fin ? 0x80 : 0) | opcode));
    const std::uint8_t maskBit = masked ? 0x80 : 0;
    // Lengths up to 125 fit in the second byte. There, 126 announces a 16-bit length and 127 a
    // 64-bit one, both high byte first: 300 is sent as 126, 0x01, 0x2C.
    if (payload.size() < 126) {
        out.push_back(static_cast<char>(maskBit | payload.size()));
    } else if (payload.size() <= 0xFFFF) {
        out.push_back(static_cast<char>(maskBit | 126));
        out.push_back(static_cast<char>(payload.size() >> 8));
        out.push_back(static_cast<char>(payload.size() & 0xFF));
    } else {
        out.push_back(static_cast<char>(maskBit | 127));
        for (int shift = 56; shift >= 0; shift -= 8) {
            out.push_back(static_cast<char>((std::uint64_t{payload.size()} >> shift) & 0xFF));
        }
    }
    const char key[4] = {0x12, 0x34, 0x56, 0x78};
    if (masked) {
        out.append(key, 4);
    }
    // The mask repeats every four bytes, counted from the start of this payload: "hi" (0x68 0x69)
    // becomes 0x7A 0x5D.
    for (std::size_t i = 0; i < payload.size(); ++i) {
        out.push_back(masked ? static_cast<char>(payload[i] ^ key[i % 4]) : payload[i]);
    }
    return out;
}

struct Event {
    Kind kind;
    std::string payload;
    std::uint16_t code;
};

// Feeds the bytes in chunks of the given size and collects every event up to the first error.
std::vector<Event> Parse(const std::string& bytes, std::size_t chunk,
                         std::size_t maxMessage = 1 << 20) {
    Net::WebSocketFrameReader reader(maxMessage);
    std::vector<Event> events;
    // The last chunk may be shorter: 10 bytes in chunks of 7 arrive as 7 and then 3.
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        const std::size_t n = std::min(chunk, bytes.size() - at);
        auto room = reader.Prepare(n);
        std::memcpy(room.data(), bytes.data() + at, n);
        reader.Commit(n);
        // One chunk can complete several frames, so events are drained until the reader asks for
        // more bytes.
        for (Kind kind = reader.Next(); kind != Kind::NeedMore; kind = reader.Next()) {
            // The payload is copied into a string, so the event does not depend on the reader's
            // storage once more bytes arrive.
            events.push_back({kind, std::string(reader.Payload()), reader.CloseCode()});
            if (kind == Kind::Error) {
                return events;
            }
        }
    }
    return events;
}

TEST(WebSocketFrameReader, MessagesSurviveAnySplitOfTheStream) {
    const std::string big(70000, 'x');   // 64-bit length form
    const std::string medium(300, 'm');  // 16-bit length form
    const std::string stream =
        ClientFrame(0x1, "{\"a\":1}") + ClientFrame(0x9, "hi") + ClientFrame(0x1, medium) +
        ClientFrame(0x1, "par", false) + ClientFrame(0xA, "") + ClientFrame(0x0, "ts", false) +
        ClientFrame(0x0, "!", true) + ClientFrame(0x1, big) + ClientFrame(0x1, "") +
        // Big enough that the reader gives its buffer back between the fragments.
        ClientFrame(0x1, std::string(20000, 'a'), false) + ClientFrame(0x0, "z");
    // Chunks of one byte cut every header, length and mask apart; the last size delivers the whole
    // stream at once.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{1000}, stream.size()}) {
        SCOPED_TRACE(chunk);
        const auto events = Parse(stream, chunk);
        // Eleven frames make seven events: "par", "ts" and "!" join into one message, the two last
        // frames into another, and the pong between the fragments yields no event.
        ASSERT_EQ(events.size(), 7u);
        EXPECT_EQ(events[0].kind, Kind::Text);
        EXPECT_EQ(events[0].payload, "{\"a\":1}");
        EXPECT_EQ(events[1].kind, Kind::Ping);
        EXPECT_EQ(events[1].payload, "hi");
        EXPECT_EQ(events[2].payload, medium);
        EXPECT_EQ(events[3].payload, "parts!");
        EXPECT_EQ(events[4].payload, big);
        EXPECT_EQ(events[5].kind, Kind::Text);
        EXPECT_EQ(events[5].payload, "");
        EXPECT_EQ(events[6].payload, std::string(20000, 'a') + "z");
    }
}

TEST(WebSocketFrameReader, CloseCarriesCodeAndReason) {
    // The literal is split because "b" is a hex digit and would extend the \xe8 escape. The bytes
    // 0x03 0xE8 are 1000, and the length 5 covers the code and "bye".
    const auto events = Parse(ClientFrame(0x8, std::string("\x03\xe8"
                                                           "bye",
                                                           5)),
                              64);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Close);
    EXPECT_EQ(events[0].code, 1000);
    EXPECT_EQ(events[0].payload, "bye");

    // A close frame may have no payload at all; the reader then reports its own marker instead of
    // a code from the wire.
    const auto empty = Parse(ClientFrame(0x8, ""), 64);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].code, Net::WebSocketFrameReader::kNoStatus);
}

TEST(WebSocketFrameReader, BrokenStreamsEndInAnErrorWithTheRightCode) {
    struct Case {
        const char* name;
        std::string bytes;
        std::uint16_t code;
    };
    // The size cases count against the limit of 100 passed below: 101 bytes exceed it in one
    // frame, and 60 + 60 only once the fragments are added up. A ping may carry at most 125 bytes,
    // so 126 fails as a protocol error. In the reserved bits case, 0xC1 is a final text frame with
    // the extra bit 0x40 set. The huge length comes with no mask or payload, so the header alone
    // must trigger the error.
    const std::vector<Case> cases = {
        {"unmasked", ClientFrame(0x1, "x", true, false), 1002},
        {"binary", ClientFrame(0x2, "x"), 1003},
        {"reserved bits", std::string("\xC1\x80\0\0\0\0", 6), 1002},
        {"unknown opcode", ClientFrame(0x3, "x"), 1002},
        {"continuation first", ClientFrame(0x0, "x"), 1002},
        {"text inside fragments", ClientFrame(0x1, "a", false) + ClientFrame(0x1, "b"), 1002},
        {"fragmented ping", ClientFrame(0x9, "x", false), 1002},
        {"long ping", ClientFrame(0x9, std::string(126, 'p')), 1002},
        {"too big", ClientFrame(0x1, std::string(101, 'x')), 1009},
        {"too big in fragments",
         ClientFrame(0x1, std::string(60, 'x'), false) + ClientFrame(0x0, std::string(60, 'x')),
         1009},
        {"huge declared length", std::string("\x81\xFF\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10), 1009},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto events = Parse(c.bytes, 7, 100);
        // Only the last event is checked, as Parse stops right after an error.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().kind, Kind::Error);
        EXPECT_EQ(events.back().code, c.code);
    }
}

// A close frame's payload: the code in network order, then the reason.
std::string ClosePayload(std::uint16_t code, const std::string& reason = "") {
    // The braces build a string of exactly two bytes, so zero bytes are kept: 1000 becomes 0x03
    // 0xE8, and 0 becomes two zero bytes.
    return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)} + reason;
}

TEST(WebSocketFrameReader, OnlyCloseCodesMeantForTheWireAreAccepted) {
    for (std::uint16_t code : {1000, 1001, 1002, 1003, 1007, 1008, 1011, 1013, 3000, 4999}) {
        SCOPED_TRACE(code);
        const auto events = Parse(ClientFrame(0x8, ClosePayload(code)), 64);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, Kind::Close);
        EXPECT_EQ(events[0].code, code);
    }
    // These sit just outside the accepted ranges or are reserved, such as 1005 and 1006, which
    // stand for a missing status and a lost connection and are never sent. The error carries 1002,
    // not the code received.
    for (std::uint16_t code : {0, 999, 1004, 1005, 1006, 1015, 1016, 2999, 5000, 65535}) {
        SCOPED_TRACE(code);
        const auto events = Parse(ClientFrame(0x8, ClosePayload(code)), 64);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, Kind::Error);
        EXPECT_EQ(events[0].code, 1002);
    }
}

TEST(WebSocketFrameReader, TextThatIsNotUtf8EndsTheStreamWith1007) {
    const std::string euro = "\xE2\x82\xAC";
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each sequence breaks a different UTF-8 rule: C0 AF would decode to "/" in two bytes instead
    // of one, ED A0 80 to the surrogate U+D800, and F4 90 80 80 to U+110000. The first two bytes
    // of the euro sign lack their third.
    const std::vector<Case> cases = {
        {"stray continuation byte", ClientFrame(0x1, "a\x80")},
        {"overlong slash", ClientFrame(0x1, "\xC0\xAF")},
        {"surrogate", ClientFrame(0x1, "\xED\xA0\x80")},
        {"above U+10FFFF", ClientFrame(0x1, "\xF4\x90\x80\x80")},
        {"cut off at the end", ClientFrame(0x1, euro.substr(0, 2))},
        {"bad in the last fragment", ClientFrame(0x1, "ok", false) + ClientFrame(0x0, "\xFF")},
        {"close reason", ClientFrame(0x8, ClosePayload(1000, "\xFF"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto events = Parse(c.bytes, 3);
        // A single event also shows that the valid first fragment "ok" is not reported on its own.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, Kind::Error);
        EXPECT_EQ(events[0].code, 1007);
    }
    // A character split between two fragments is whole in the message.
    const auto split = Parse(
        ClientFrame(0x1, euro.substr(0, 1), false) + ClientFrame(0x0, euro.substr(1) + "\xC5\xBE"),
        2);
    // The first fragment ends after E2 and the second begins with 82 AC, so a check of each
    // fragment by itself would reject this text.
    ASSERT_EQ(split.size(), 1u);
    EXPECT_EQ(split[0].kind, Kind::Text);
    EXPECT_EQ(split[0].payload, euro + "\xC5\xBE");
}

TEST(WebSocketFrameReader, StaysBrokenAfterAnError) {
    Net::WebSocketFrameReader reader(100);
    // The binary frame fails first, while the valid text frame behind it is already in the buffer;
    // the second Next must still report the error rather than go on to it.
    const std::string bytes = ClientFrame(0x2, "x") + ClientFrame(0x1, "fine");
    auto room = reader.Prepare(bytes.size());
    std::memcpy(room.data(), bytes.data(), bytes.size());
    reader.Commit(bytes.size());
    EXPECT_EQ(reader.Next(), Kind::Error);
    EXPECT_EQ(reader.Next(), Kind::Error);
}

}  // namespace
