#pragma once

#include <array>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "load/load_connection.hpp"
#include "load/load_stats.hpp"
#include "rules/room_value.hpp"

namespace Load {

// One room of four clients playing a stream of step-guarded writes the way a game does, or, in
// a room the server runs, a game of Crazy Eights in which each seat sends its moves.
class LoadRoom {
  public:
    using Clock = std::chrono::steady_clock;

    LoadRoom(boost::asio::io_context& io, int index, std::string runName, double rate,
             bool authoritative, LoadStats& stats, const std::atomic<Phase>& phase,
             std::atomic<int>& readyRooms);

    void Connect(const boost::asio::ip::tcp::endpoint& server,
                 std::optional<boost::asio::ip::address> source);
    // Starts the stream; slot n of this room is at begin + offset + n / rate.
    void Begin(Clock::time_point begin, Clock::duration offset);
    void Shutdown();

    void OnOpen(int seat);
    void OnMessage(LoadConnection& connection, std::string_view text);
    void OnFailure(int seat, const std::string& what);

    // The write of a step (the same bytes from every client that sends it).
    static std::string WriteFor(int step);

  private:
    // Counts a notification of `step` (and the write and its latency, once) while measuring;
    // returns the phase it was counted in.
    Phase CountNotification(LoadConnection& connection, int step);
    void OnProps(LoadConnection& connection, int step);
    void OnControl(LoadConnection& connection, std::string_view text);
    void ScheduleWrite(LoadConnection& connection, int step);
    // A room the server runs: what a seat is shown, and its move when it is on turn.
    void OnView(LoadConnection& connection, const nlohmann::json& message);
    void TryMove(LoadConnection& connection);
    bool Writes(int seat, int step) const { return step % 4 == 0 || step % 4 == seat; }

    int _index;
    std::string _name;
    std::string _runName;
    double _rate;
    bool _authoritative;
    LoadStats& _stats;
    const std::atomic<Phase>& _phase;
    std::atomic<int>& _readyRooms;
    std::array<std::shared_ptr<LoadConnection>, 4> _connections;
    std::array<bool, 4> _welcomed{};
    int _joined = 0;
    bool _created = false;
    bool _running = false;
    int _appliedStep = 0;
    Clock::time_point _begin;
    Clock::duration _offset{};
    std::array<Rules::RoomProperties, 4> _views;
    std::array<int, 4> _movedAt{-1, -1, -1, -1};  // the step each seat last moved at
    int _moves = 0;
};

}  // namespace Load
