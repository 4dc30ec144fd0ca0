#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Net {

// HOST:PORT as given on command lines ("127.0.0.1:7350", "[::1]:7350", "example.org:80").
struct WebSocketEndpoint {
    std::string host;
    std::uint16_t port = 0;

    // Nothing when the text is not HOST:PORT with a port from 0 to 65535.
    static std::optional<WebSocketEndpoint> Parse(std::string_view text);
    std::string ToString() const;
};

}  // namespace Net
