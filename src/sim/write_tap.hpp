#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "net/client_transport.hpp"
#include "net/property_set.hpp"

namespace Sim {

// Sits between a client and its transport and rebuilds the room's applied writes, in the order
// the server applied them, from what the server says on this connection: every other member's
// write arrives as "props", and this client's own unconditional writes are acknowledged in
// their place in that order.
class WriteTap : public Net::ClientTransport, private Net::ClientTransportListener {
  public:
    using Applied = std::function<void(int actor, const Net::PropertySet& props)>;

    WriteTap(std::unique_ptr<Net::ClientTransport> inner, Applied applied);
    // Told the room's whole properties each time this client enters the room (again).
    void SetEntered(std::function<void(const Net::PropertySet&)> entered) {
        _entered = std::move(entered);
    }

    void Open(Net::ClientTransportListener& listener) override;
    void Send(std::string text) override;
    void Close() override { _inner->Close(); }
    void Flush() override { _inner->Flush(); }

  private:
    void OnTransportOpen() override;
    void OnTransportMessage(const std::string& text) override;
    void OnTransportClosed(const std::string& reason) override;

    std::unique_ptr<Net::ClientTransport> _inner;
    Applied _applied;
    std::function<void(const Net::PropertySet&)> _entered;
    Net::ClientTransportListener* _outer = nullptr;
    std::deque<Net::PropertySet> _pending;  // own unconditional writes awaiting their ack
    int _actor = 0;
};

}  // namespace Sim
