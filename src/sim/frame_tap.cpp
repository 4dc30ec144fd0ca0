/*
 * Passes traffic between a client and an inner transport, showing each message to a callback
 * before handing it on.
 */
#include "sim/frame_tap.hpp"

#include <utility>

namespace Sim {

FrameTap::FrameTap(std::unique_ptr<Net::ClientTransport> inner, Seen seen, Seen sent)
    : _inner(std::move(inner)), _seen(std::move(seen)), _sent(std::move(sent)) {}

void FrameTap::Send(std::string text) {
    _sent(text);
    _inner->Send(std::move(text));
}

void FrameTap::Open(Net::ClientTransportListener& listener) {
    // The forwarding callbacks need this before the inner transport opens.
    _outer = &listener;
    _inner->Open(*this);
}

void FrameTap::OnTransportMessage(const std::string& text) {
    _seen(text);
    _outer->OnTransportMessage(text);
}

}  // namespace Sim
