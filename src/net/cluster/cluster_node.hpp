#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "net/cluster/cluster_settings.hpp"
#include "net/cluster/redis_connection.hpp"
#include "net/cluster_directory.hpp"
#include "net/ws/room_server.hpp"

namespace Net::Cluster {

// This server as one node of several sharing a Redis: it holds a lease it renews, writes its
// listed rooms and reads the others', claims room names, reserves seats for players other nodes
// send here and shares the nickname table. All Redis work runs on a thread of its own; the
// loops never wait for it. Without Redis the node serves its own rooms and tries again.
class ClusterNode final : public ClusterDirectory {
  public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // A line of the node's log: its message, its key=value fields, its level.
    using Log = std::function<void(const std::string& message, const Fields& fields,
                                   const std::string& level)>;

    ClusterNode(RoomServer& server, ClusterSettings settings, Log log);
    ~ClusterNode() override;
    ClusterNode(const ClusterNode&) = delete;
    ClusterNode& operator=(const ClusterNode&) = delete;

    // Before Start, once the listening port is known.
    void SetPublicAddress(std::string address) { _settings.publicAddress = std::move(address); }
    // Connects and registers (the server's loops may run already).
    void Start();
    // Leaves the cluster at once (its lease, rooms and names removed) and ends the thread.
    void Stop();

    // Registered and Redis reachable (any thread).
    bool Connected() const { return _connected.load(); }
    // Times Redis was lost since the start (any thread).
    std::uint64_t Outages() const { return _outages.load(); }
    const std::string& Id() const { return _settings.publicAddress; }

    void ClaimName(const std::string& key, const std::string& request,
                   std::function<void(Claim)> done) override;
    void ReleaseName(const std::string& key) override;
    void ReserveSeat(const std::string& key, const std::string& node, const std::string& nickname,
                     std::function<void(Seat)> done) override;

  private:
    struct Asked {
        std::function<void(Seat)> done;
        std::string address;
        std::string ticket;
        std::unique_ptr<boost::asio::steady_timer> timeout;
    };

    void Connect();
    void Lost(const std::string& reason);
    void Registered();
    void Renew();
    void Poll();
    void ReadNodes(const std::vector<std::string>& ids);
    void PublishRooms(bool force);
    void OnMessage(const std::string& channel, const std::string& payload);
    void Reserve(const std::string& key, const std::string& address, const std::string& node,
                 const std::string& nickname, std::function<void(Seat)> done);
    void Answered(const std::string& id, ErrorCode code, const std::string& message);
    void ShareBindings(const std::string& changes);
    void Every(boost::asio::steady_timer& timer, int ms, void (ClusterNode::*tick)());

    RoomServer& _server;
    ClusterSettings _settings;
    Log _log;
    std::string _generation;  // this start of the node
    boost::asio::io_context _io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> _work;
    RedisConnection _commands;
    RedisConnection _subscriber;
    boost::asio::steady_timer _leaseTimer;
    boost::asio::steady_timer _pollTimer;
    boost::asio::steady_timer _retryTimer;
    std::thread _thread;
    std::atomic<bool> _connected{false};
    std::atomic<std::uint64_t> _outages{0};
    bool _up = false;        // both connections stand
    bool _reported = false;  // the outage was logged
    bool _stopping = false;
    std::string _writtenRooms;  // the room list last written
    std::uint64_t _writtenVersion = ~std::uint64_t{0};
    std::map<std::string, std::string> _addresses;  // node id -> public address, as last read
    std::uint64_t _nextAsk = 0;
    std::unordered_map<std::string, Asked> _asked;  // reservations asked of other nodes
};

}  // namespace Net::Cluster
