#include "sim/resend_tap.hpp"

namespace Sim {

ResendTap::ResendTap(std::unique_ptr<Net::ClientTransport> inner, std::string& last,
                     std::function<void(std::string)>& sender)
    : _inner(std::move(inner)), _last(last), _sender(sender) {
    _sender = [this](std::string text) { _inner->Send(std::move(text)); };
}

ResendTap::~ResendTap() {
    _sender = nullptr;
}

void ResendTap::Send(std::string text) {
    // As the client's encoder spells a guarded write.
    if (text.find(R"("type":"casProps")") != std::string::npos)
        _last = text;
    _inner->Send(std::move(text));
}

}  // namespace Sim
