#pragma once

#include <cstdint>
#include <memory>
#include <span>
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
    // The frames one connection got during a batch, in order. A transport overrides this to put
    // them into a single write; the default sends them one by one.
    virtual void SendBatch(ConnectionId connection, std::span<const Frame> frames) {
        for (const Frame& frame : frames) {
            Send(connection, frame);
        }
    }
};

}  // namespace Net
