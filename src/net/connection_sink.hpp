#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Net {

using ConnectionId = std::uint64_t;

// One encoded wire message (a JSON text). Encoded once and shared by every receiver.
using Frame = std::shared_ptr<const std::string>;

// What the server core needs from a transport: deliver a frame to one connection, or close it.
// The core does no I/O of its own; transports (in-memory, WebSocket) implement this.
class ConnectionSink {
public:
    virtual ~ConnectionSink() = default;
    virtual void Send(ConnectionId connection, Frame frame) = 0;
    virtual void Close(ConnectionId connection, const std::string& reason) = 0;
};

}  // namespace Net
