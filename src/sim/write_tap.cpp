/*
 * Forwards traffic both ways unchanged while picking the property writes out of it for the
 * callbacks. Send queues this client's own writes, and the server's answers take them off the
 * front: an ack reports the write as applied, an error drops it. The pairing relies on answers
 * coming in the order of the sends. Writes of other members are reported straight from their
 * message.
 */
#include "sim/write_tap.hpp"

#include <nlohmann/json.hpp>

#include "net/protocol.hpp"

namespace Sim {

WriteTap::WriteTap(std::unique_ptr<Net::ClientTransport> inner, Applied applied)
    : _inner(std::move(inner)), _applied(std::move(applied)) {}

void WriteTap::Open(Net::ClientTransportListener& listener) {
    _outer = &listener;
    _inner->Open(*this);
}

void WriteTap::Send(std::string text) {
    // Parsing without exceptions turns malformed text into a value that is no object, so such text
    // is only forwarded.
    const auto message = nlohmann::json::parse(text, nullptr, false);
    if (message.is_object() && message.value("type", "") == "setProps" && message.contains("props"))
        _pending.push_back(Net::Protocol::PropertiesFromJson(message["props"]));
    _inner->Send(std::move(text));
}

void WriteTap::OnTransportOpen() {
    if (_outer)
        _outer->OnTransportOpen();
}

void WriteTap::OnTransportMessage(const std::string& text) {
    const auto message = nlohmann::json::parse(text, nullptr, false);
    if (message.is_object()) {
        const std::string type = message.value("type", "");
        if (type == "joined") {
            _actor = message.value("actor", 0);
            _pending.clear();  // writes of an earlier connection are in the room or lost
            if (_entered && message.contains("room") && message["room"].contains("props"))
                _entered(Net::Protocol::PropertiesFromJson(message["room"]["props"]));
        } else if (type == "props" && message.contains("props")) {
            _applied(message.value("actor", 0),
                     Net::Protocol::PropertiesFromJson(message["props"]));
        } else if (type == "propsAck" && !_pending.empty()) {
            // With writes A and B queued, an ack reports A and an error after it removes B
            // unreported.
            Net::PropertySet own = std::move(_pending.front());
            _pending.pop_front();
            _applied(_actor, own);
        } else if (type == "error" && message.value("ref", "") == "setProps" && !_pending.empty()) {
            _pending.pop_front();
        }
    }
    if (_outer)
        _outer->OnTransportMessage(text);
}

void WriteTap::OnTransportClosed(const std::string& reason) {
    if (_outer)
        _outer->OnTransportClosed(reason);
}

}  // namespace Sim
