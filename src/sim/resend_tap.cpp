/*
 * Passes a client's traffic through unchanged in both directions while finding out which of its
 * guarded writes the server applied. Send queues them, and OnTransportMessage takes the actor
 * number from "joined" and looks up that actor's "props" notices in the queue. Open must come
 * before the first message, as _outer is null until then.
 */
#include "sim/resend_tap.hpp"

namespace Sim {

namespace {

// Guarded writes a client keeps track of until it hears them applied or lost.
constexpr std::size_t kTracked = 64;

}  // namespace

ResendTap::ResendTap(std::unique_ptr<Net::ClientTransport> inner, std::string& last,
                     std::function<void(std::string)>& sender)
    : _inner(std::move(inner)), _last(last), _sender(sender) {
    _sender = [this](std::string text) { _inner->Send(std::move(text)); };
}

ResendTap::~ResendTap() {
    // The function captures this transport, so it must not outlive it.
    _sender = nullptr;
}

void ResendTap::Open(Net::ClientTransportListener& listener) {
    _outer = &listener;
    _inner->Open(*this);
}

void ResendTap::Send(std::string text) {
    // With exceptions off, text that is not JSON gives a discarded value, which fails the
    // is_object test and is just forwarded.
    const auto message = nlohmann::json::parse(text, nullptr, false);
    if (message.is_object() && message.value("type", "") == "casProps" &&
        message.contains("props")) {
        _sent.emplace_back(message["props"], text);
        if (_sent.size() > kTracked)
            _sent.pop_front();
    }
    _inner->Send(std::move(text));
}

void ResendTap::OnTransportMessage(const std::string& text) {
    const auto message = nlohmann::json::parse(text, nullptr, false);
    if (message.is_object()) {
        const std::string type = message.value("type", "");
        if (type == "joined") {
            _actor = message.value("actor", 0);
        } else if (type == "props" && message.value("actor", -1) == _actor &&
                   message.contains("props")) {
            // Applied: the server's notification carries exactly the write's entries.
            for (auto it = _sent.begin(); it != _sent.end(); ++it) {
                if (it->first == message["props"]) {
                    _last = it->second;
                    // Drops the older entries too.
                    _sent.erase(_sent.begin(), it + 1);
                    break;
                }
            }
        }
    }
    _outer->OnTransportMessage(text);
}

}  // namespace Sim
