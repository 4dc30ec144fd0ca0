/*
 * Serves a few plain HTTP pages for monitoring from a thread of its own. Start opens the port and
 * launches the thread, Accept hands each connection to an AdminSession, and the session reads one
 * request, answers it and ends. The page functions are called on that thread, so they must
 * tolerate running beside the rest of the program. Stop ends the loop and waits for the thread.
 */
#include "server/admin_server.hpp"

#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <memory>
#include <stdexcept>

#include "net/ws/tcp_listen.hpp"

namespace Server {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// One request, one answer, then the connection is closed: a scraper asks rarely.
class AdminSession : public std::enable_shared_from_this<AdminSession> {
  public:
    // Pages is kept by reference, so the server object has to outlive its sessions.
    AdminSession(tcp::socket socket, const AdminServer::Pages& pages)
        : _stream(std::move(socket)), _pages(pages) {}

    void Start() {
        // Set once and not renewed, so the five seconds cover reading the request and writing the
        // answer together.
        _stream.expires_after(std::chrono::seconds(5));
        http::async_read(_stream, _buffer, _request,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             // On an error or timeout nothing new is started, so the last shared
                             // pointer goes and the socket closes with the session.
                             if (!error) {
                                 self->Answer();
                             }
                         });
    }

  private:
    void Answer() {
        _response.version(_request.version());
        _response.keep_alive(false);
        _response.set(http::field::server, "cardroom-server");
        const std::string target(_request.target());
        // Drops the query: "/metrics?x=1" becomes "/metrics". Without a question mark find returns
        // npos and the whole target is kept.
        const std::string path = target.substr(0, target.find('?'));
        if (_request.method() != http::verb::get && _request.method() != http::verb::head) {
            Reply(http::status::method_not_allowed, "text/plain", "GET only\n");
        } else if (path == "/metrics") {
            Reply(http::status::ok, "text/plain; version=0.0.4", _pages.metrics());
        } else if (path == "/livez") {
            Reply(http::status::ok, "text/plain", "ok\n");
        } else if (path == "/readyz") {
            const bool ready = _pages.ready();
            Reply(ready ? http::status::ok : http::status::service_unavailable, "text/plain",
                  ready ? "ready\n" : "not ready\n");
        } else {
            Reply(http::status::not_found, "text/plain", "not found\n");
        }
        // The write works on members of the session, so the handler holds self to keep them alive
        // until it is done.
        http::async_write(_stream, _response,
                          [self = shared_from_this()](beast::error_code, std::size_t) {
                              beast::error_code ignored;
                              self->_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
                          });
    }

    void Reply(http::status status, const char* type, std::string body) {
        _response.result(status);
        _response.set(http::field::content_type, type);
        if (_request.method() != http::verb::head) {
            _response.body() = std::move(body);
        }
        // Derives the length header from the body, so it must come after the body is set.
        _response.prepare_payload();
    }

    beast::tcp_stream _stream;
    const AdminServer::Pages& _pages;
    beast::flat_buffer _buffer;
    http::request<http::string_body> _request;
    http::response<http::string_body> _response;
};

}  // namespace

AdminServer::AdminServer(Net::WebSocketEndpoint endpoint, Pages pages)
    : _endpoint(std::move(endpoint)), _pages(std::move(pages)), _acceptor(_io) {}

AdminServer::~AdminServer() {
    Stop();
}

void AdminServer::Start() {
    Net::TcpListen(_acceptor, _endpoint.host, _endpoint.port, false, " for the admin port");
    // Read back from the socket, so that a configured port of 0 yields the port the system chose.
    _port = _acceptor.local_endpoint().port();
    // Queued before the thread starts, because run() returns at once when it has no work.
    Accept();
    _thread = std::thread([this] { _io.run(); });
}

void AdminServer::Accept() {
    _acceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
        // A closed acceptor ends the chain of accepts. Another error costs just that connection,
        // and the next accept is still queued.
        if (error == asio::error::operation_aborted || !_acceptor.is_open()) {
            return;
        }
        if (!error) {
            std::make_shared<AdminSession>(std::move(socket), _pages)->Start();
        }
        Accept();
    });
}

void AdminServer::Stop() {
    // Makes a second call harmless, such as the destructor's after an explicit Stop.
    if (!_thread.joinable()) {
        return;
    }
    // Posted so that the acceptor is closed on the thread that uses it. Stopping the loop also
    // abandons sessions still under way. Stop must not be called from a page function, since a
    // thread cannot join itself.
    asio::post(_io, [this] {
        boost::system::error_code ignored;
        _acceptor.close(ignored);
        _io.stop();
    });
    _thread.join();
}

}  // namespace Server
