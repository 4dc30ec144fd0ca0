#pragma once

#include <functional>
#include <memory>
#include <string>

#include "net/client_transport.hpp"

namespace Sim {

// Remembers the last guarded write (casProps) a client sent, so that the run can send it again
// later on the same or a new connection: what a client does that resends a write whose answer
// it never saw. A guarded write the server already applied must change nothing the second time.
class ResendTap : public Net::ClientTransport {
  public:
    // `last` holds the latest such write of the client across its connections; `sender` is
    // set to this transport's Send while it lives.
    ResendTap(std::unique_ptr<Net::ClientTransport> inner, std::string& last,
              std::function<void(std::string)>& sender);
    ~ResendTap() override;

    void Open(Net::ClientTransportListener& listener) override { _inner->Open(listener); }
    void Send(std::string text) override;
    void Close() override { _inner->Close(); }
    void Flush() override { _inner->Flush(); }

  private:
    std::unique_ptr<Net::ClientTransport> _inner;
    std::string& _last;
    std::function<void(std::string)>& _sender;
};

}  // namespace Sim
