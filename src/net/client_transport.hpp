#pragma once

#include <functional>
#include <string>

namespace Net {

// Hands a task to the client's main thread (the engine's Post). Transports that do I/O on a
// thread of their own deliver every listener call through it.
using Dispatcher = std::function<void(std::function<void()>)>;

class ClientTransportListener {
  public:
    virtual ~ClientTransportListener() = default;
    virtual void OnTransportOpen() = 0;
    virtual void OnTransportMessage(const std::string& text) = 0;
    virtual void OnTransportClosed(const std::string& reason) = 0;
};

// A client's connection to a room server, moving whole JSON messages. Listener calls always
// happen on the main thread, never inside Open, Send or Close.
class ClientTransport {
  public:
    virtual ~ClientTransport() = default;
    virtual void Open(ClientTransportListener& listener) = 0;
    virtual void Send(std::string text) = 0;
    virtual void Close() = 0;
    // Pushes out anything the transport holds back; transports that send at once do nothing.
    virtual void Flush() {}
};

}  // namespace Net
