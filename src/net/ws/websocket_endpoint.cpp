/*
 * Converts between HOST:PORT text and a host with a numeric port. Brackets around an IPv6 host
 * exist only in the text form: Parse strips them and ToString puts them back.
 */
#include "net/ws/websocket_endpoint.hpp"

#include <charconv>

namespace Net {

std::optional<WebSocketEndpoint> WebSocketEndpoint::Parse(std::string_view text) {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    std::string_view host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    // The colon check above guarantees a non-empty host here. "[::1]:7350" splits at its last
    // colon into "[::1]" and "7350"; "[]" is refused as too short.
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') {
            return std::nullopt;
        }
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string_view::npos) {
        return std::nullopt;  // a bare IPv6 address needs brackets
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The whole port text must be digits: "80x" stops before the end, and a number too large for
    // unsigned sets error.
    if (port.empty() || error != std::errc() || end != port.data() + port.size() || value > 65535) {
        return std::nullopt;
    }
    return WebSocketEndpoint{std::string(host), static_cast<std::uint16_t>(value)};
}

std::string WebSocketEndpoint::ToString() const {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace Net
