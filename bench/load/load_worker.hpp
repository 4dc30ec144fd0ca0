#pragma once

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "load/load_room.hpp"
#include "load/load_stats.hpp"

namespace Load {

// One thread with its own event loop and a share of the rooms.
class LoadWorker {
  public:
    LoadWorker(const std::atomic<Phase>& phase, std::atomic<int>& readyRooms);
    ~LoadWorker();

    // An authoritative room is one the server runs, its seats sending moves.
    void AddRoom(int index, const std::string& runName, double rate, bool authoritative);
    // With ownAddresses each room connects from a loopback address of its own (127.1.x.y), as
    // players behind different addresses would.
    // Room i goes to servers[i % servers.size()].
    void Start(std::vector<boost::asio::ip::tcp::endpoint> servers, bool ownAddresses);
    void Begin(LoadRoom::Clock::time_point begin, int roomCount, double rate);
    // Stops the loop and joins; Stats() may be read afterwards.
    void Stop();
    const LoadStats& Stats() const { return _stats; }

  private:
    const std::atomic<Phase>& _phase;
    std::atomic<int>& _readyRooms;
    boost::asio::io_context _io;
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> _work;
    std::vector<std::unique_ptr<LoadRoom>> _rooms;
    std::vector<int> _indexes;
    LoadStats _stats;
    std::thread _thread;
};

}  // namespace Load
