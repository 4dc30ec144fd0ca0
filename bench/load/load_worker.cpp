/*
 * Runs a share of the rooms on one thread with its own event loop. AddRoom must come before Start,
 * whose thread connects the rooms and then runs the loop; Begin and Stop post their work to it, so
 * rooms and counters are touched by that thread alone. The work guard keeps the loop alive while
 * it has nothing to do.
 */
#include "load/load_worker.hpp"

#include <boost/asio/post.hpp>

namespace Load {

LoadWorker::LoadWorker(const std::atomic<Phase>& phase, std::atomic<int>& readyRooms)
    : _phase(phase), _readyRooms(readyRooms), _work(boost::asio::make_work_guard(_io)) {}

LoadWorker::~LoadWorker() {
    Stop();
}

void LoadWorker::AddRoom(int index, const std::string& runName, double rate, bool authoritative) {
    _rooms.push_back(std::make_unique<LoadRoom>(_io, index, runName, rate, authoritative, _stats,
                                                _phase, _readyRooms));
    _indexes.push_back(index);
}

void LoadWorker::Start(std::vector<boost::asio::ip::tcp::endpoint> servers, bool ownAddresses) {
    _thread = std::thread([this, servers = std::move(servers), ownAddresses] {
        for (std::size_t i = 0; i < _rooms.size(); ++i) {
            std::optional<boost::asio::ip::address> source;
            if (ownAddresses) {
                const int index = _indexes[i];
                // Builds 127.1.x.y with y from 1 to 250: room 251 connects from 127.1.1.2.
                source = boost::asio::ip::address_v4((127u << 24) | (1u << 16) |
                                                     (static_cast<unsigned>(index / 250) << 8) |
                                                     static_cast<unsigned>(index % 250 + 1));
            }
            const auto server = static_cast<std::size_t>(_indexes[i]) % servers.size();
            _rooms[i]->Connect(servers[server], source);
        }
        _io.run();
    });
}

void LoadWorker::Begin(LoadRoom::Clock::time_point begin, int roomCount, double rate) {
    boost::asio::post(_io, [this, begin, roomCount, rate] {
        for (std::size_t i = 0; i < _rooms.size(); ++i) {
            // Spread the rooms' slots evenly over one period.
            const double share = rate > 0 ? _indexes[i] / (rate * roomCount) : 0;
            // The index counts over all workers: with 100 rooms at rate 2, room 50 starts 0.25
            // seconds late.
            _rooms[i]->Begin(begin, std::chrono::duration_cast<LoadRoom::Clock::duration>(
                                        std::chrono::duration<double>(share)));
        }
    });
}

void LoadWorker::Stop() {
    // Makes a second call harmless, such as the destructor's after an explicit Stop.
    if (!_thread.joinable()) {
        return;
    }
    boost::asio::post(_io, [this] {
        for (auto& room : _rooms) {
            room->Shutdown();
        }
        _work.reset();
        _io.stop();
    });
    _thread.join();
}

}  // namespace Load
