#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>

#include "net/cluster/redis_reply.hpp"

struct redisAsyncContext;

namespace Net::Cluster {

// One connection to Redis, driven by the client library's non-blocking API from an Asio loop:
// commands are queued and their replies come back as callbacks on that loop. Nothing blocks.
// Every call on the loop's thread.
class RedisConnection {
  public:
    using Done = std::function<void(const RedisReply&)>;

    explicit RedisConnection(boost::asio::io_context& io);
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    // Starts connecting. `up` once the connection stands; `down` with a reason when it failed
    // or went later (once per Connect). Commands sent meanwhile wait for the connection.
    void Connect(const std::string& host, int port, std::function<void()> up,
                 std::function<void(const std::string& reason)> down);
    bool Up() const { return _up; }
    bool Connecting() const { return _context != nullptr; }

    // Sends one command (its words binary-safe); `done` gets the reply, or a Lost one. A command
    // on a connection that is not there is answered Lost at once (on the loop, later).
    void Command(const std::vector<std::string>& words, Done done = {});
    // SUBSCRIBE: `message` gets (channel, payload) of every message, for the connection's life.
    void Subscribe(const std::vector<std::string>& channels,
                   std::function<void(const std::string&, const std::string&)> message);
    // Drops the connection; callbacks still waiting get Lost replies, `down` is not called.
    void Close();

  private:
    struct Link;
    struct Pending;

    static void OnConnect(const redisAsyncContext* context, int status);
    static void OnDisconnect(const redisAsyncContext* context, int status);
    static void OnReply(redisAsyncContext* context, void* reply, void* data);
    void Lost(const std::string& reason);

    boost::asio::io_context& _io;
    redisAsyncContext* _context = nullptr;
    std::shared_ptr<Link> _link;
    bool _up = false;
    std::function<void()> _onUp;
    std::function<void(const std::string&)> _onDown;
    std::vector<std::unique_ptr<Pending>> _subscriptions;
};

}  // namespace Net::Cluster
