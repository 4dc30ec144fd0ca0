#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "net/client_transport.hpp"

namespace Sim {

// Remembers the last guarded write (casProps) of a client that the server applied, so that
// the run can send it again later on the same or a new connection: what a client does that
// resends a write whose answer it never saw. An applied guarded write sent again must change
// nothing.
class ResendTap : public Net::ClientTransport, private Net::ClientTransportListener {
  public:
    // `last` holds the latest applied such write of the client across its connections;
    // `sender` is set to this transport's Send while it lives.
    ResendTap(std::unique_ptr<Net::ClientTransport> inner, std::string& last,
              std::function<void(std::string)>& sender);
    ~ResendTap() override;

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
    std::string& _last;
    std::function<void(std::string)>& _sender;
    Net::ClientTransportListener* _outer = nullptr;
    // Guarded writes sent on this connection and not yet heard applied: their props and text.
    std::deque<std::pair<nlohmann::json, std::string>> _sent;
    int _actor = 0;
};

}  // namespace Sim
