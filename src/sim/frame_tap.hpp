#pragma once

#include <functional>
#include <memory>
#include <string>

#include "net/client_transport.hpp"

namespace Sim {

// Sits between a client and its transport and shows every frame the server sends to a watcher
// before the client reads it, and every message the client sends.
class FrameTap : public Net::ClientTransport, private Net::ClientTransportListener {
  public:
    using Seen = std::function<void(const std::string& text)>;

    FrameTap(std::unique_ptr<Net::ClientTransport> inner, Seen seen, Seen sent);

    void Open(Net::ClientTransportListener& listener) override;
    void Send(std::string text) override;
    void Close() override { _inner->Close(); }
    void Flush() override { _inner->Flush(); }

  private:
    void OnTransportOpen() override { _outer->OnTransportOpen(); }
    void OnTransportMessage(const std::string& text) override;
    void OnTransportClosed(const std::string& reason) override {
        _outer->OnTransportClosed(reason);
    }

    std::unique_ptr<Net::ClientTransport> _inner;
    Seen _seen;
    Seen _sent;
    Net::ClientTransportListener* _outer = nullptr;
};

}  // namespace Sim
