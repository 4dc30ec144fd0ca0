#include "net/server_core.hpp"

namespace Net {

class ServerCore::Impl {
  public:
    Impl(ServerLimits limits, ConnectionSink& sink) : limits(limits), sink(sink) {}
    ServerLimits limits;
    ConnectionSink& sink;
    ServerCore::LogFunction log;
};

ServerCore::ServerCore(ServerLimits limits, ConnectionSink& sink)
    : _impl(std::make_unique<Impl>(limits, sink)) {}
ServerCore::~ServerCore() = default;
void ServerCore::OnOpen(ConnectionId, std::string_view) {}
void ServerCore::OnMessage(ConnectionId, std::string_view) {}
void ServerCore::OnClose(ConnectionId) {}
void ServerCore::Flush() {}
void ServerCore::SetLog(LogFunction log) {
    _impl->log = std::move(log);
}
std::size_t ServerCore::ConnectionCount() const {
    return 0;
}
std::size_t ServerCore::RoomCount() const {
    return 0;
}

}  // namespace Net
