/*
 * Brings up the room server from local pointers and moves server, core and handler into the
 * members only after Start succeeds. A failed start therefore leaves all three null, with the
 * reason kept as text.
 */
#include "app/embedded_server.hpp"

#include <chrono>
#include <exception>

#include "engine/log.hpp"
#include "net/server_core.hpp"
#include "net/server_limits.hpp"
#include "net/ws/websocket_core_handler.hpp"
#include "net/ws/websocket_server.hpp"

namespace App {

EmbeddedServer::EmbeddedServer(Net::WebSocketEndpoint endpoint) : _endpoint(std::move(endpoint)) {
    Net::ServerLimits limits;
    auto options = Net::WebSocketServerOptions::ForCore(limits);
    options.host = _endpoint.host;
    options.port = _endpoint.port;
    options.logConnections = false;
    options.log = [](std::string_view) {};  // the client's own log says what matters
    auto server = std::make_unique<Net::WebSocketServer>(options);
    auto core = std::make_unique<Net::ServerCore>(limits, *server);
    // As the standalone server: a player whose connection dropped finds the room again.
    core->SetRoomGrace(Net::ServerCore::DefaultRoomGrace, [] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    });
    auto handler = std::make_unique<Net::WebSocketCoreHandler>(*core);
    try {
        server->Start(*handler);
    } catch (const std::exception& e) {
        _problem = e.what();
        return;
    }
    // With port 0 requested, the real port is known only after Start, so clients must read it from
    // here.
    _endpoint.port = server->Port();
    _core = std::move(core);
    _handler = std::move(handler);
    _server = std::move(server);
}

EmbeddedServer::~EmbeddedServer() {
    // Null after a failed start. Otherwise it stops first, since members destroyed earlier include
    // the handler it was started with.
    if (_server)
        _server->Stop();
}

}  // namespace App
