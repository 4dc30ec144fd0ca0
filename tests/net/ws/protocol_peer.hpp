#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "net/ws/main_thread_queue.hpp"
#include "net/ws/recording_listener.hpp"
#include "net/ws/websocket_client_transport.hpp"

// One client speaking the room protocol by hand.
class Peer {
  public:
    Peer(MainThreadQueue& main, std::uint16_t port, const std::string& host = "127.0.0.1")
        : _main(main), _transport(host, port, main.Dispatcher()) {
        _transport.Open(listener);
    }

    void Send(nlohmann::json message) {
        message["v"] = 1;
        _transport.Send(message.dump());
    }
    void SendRaw(std::string text) { _transport.Send(std::move(text)); }

    // The next message, which must be of the given type. Lobby room lists come whenever the
    // list changes, so they are skipped unless asked for.
    nlohmann::json Next(const std::string& type) {
        for (;;) {
            if (!_main.RunUntil(
                    [&] { return listener.messages.size() > _read || listener.closed; }) ||
                listener.messages.size() <= _read) {
                ADD_FAILURE() << "no " << type << " message; closed: " << listener.reason;
                return nlohmann::json::object();
            }
            nlohmann::json message = nlohmann::json::parse(listener.messages[_read++]);
            if (type != "roomList" && message.value("type", "") == "roomList") {
                continue;
            }
            EXPECT_EQ(message.value("type", ""), type) << message.dump();
            return message;
        }
    }

    // The next message other than a room list, whatever its type.
    nlohmann::json NextAny() {
        while (_main.RunUntil([&] {
            return listener.messages.size() > _read || listener.closed;
        }) && listener.messages.size() > _read) {
            nlohmann::json message = nlohmann::json::parse(listener.messages[_read++]);
            if (message.value("type", "") != "roomList")
                return message;
        }
        return nlohmann::json::object();
    }

    // Says hello and takes the welcome and the first room list.
    std::string Hello(const std::string& nick) {
        Send({{"type", "hello"}, {"nick", nick}, {"app", "2"}});
        const std::string token = Next("welcome").value("token", "");
        Next("roomList");
        return token;
    }

    bool HasNew() const { return listener.messages.size() > _read; }

    // Every message since the last read, room lists too, without waiting for one.
    std::vector<nlohmann::json> TakeNew() {
        std::vector<nlohmann::json> taken;
        for (; _read < listener.messages.size(); ++_read) {
            taken.push_back(nlohmann::json::parse(listener.messages[_read]));
        }
        return taken;
    }

    bool WaitClosed() {
        return _main.RunUntil([&] { return listener.closed > 0; });
    }

    RecordingListener listener;

  private:
    MainThreadQueue& _main;
    Net::WebSocketClientTransport _transport;
    std::size_t _read = 0;
};
