/*
 * Lets the same tests run against one core or against several cooperating loops, without threads.
 * Each call goes straight to the single core if there is one; otherwise it goes to the loop that
 * is home to the connection, and Pump then carries posted items between the loops until none are
 * left. A test therefore sees the finished result of a call when it returns. Settings go to every
 * core, while the state file is handled by the first.
 */
#pragma once

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "net/server_core.hpp"
#include "net/server_loop.hpp"
#include "net/server_shared.hpp"

namespace NetTest {

// A room server of one or several loops on the test's thread, driven like a ServerCore. With
// one loop it is the plain core; with several, what a loop posts to another is delivered at
// once and in order, and Flush ends a turn of every loop, as a quiet server's loops would.
class LoopGroup {
  public:
    // Fills either _single or _loops, never both, and the other methods branch on that. The count
    // must be at least 1. The posting callback keeps this, so the group must stay at the address
    // where it was built.
    LoopGroup(const Net::ServerLimits& limits, Net::ConnectionSink& sink, int loops)
        : _shared(limits) {
        if (loops == 1) {
            _single = std::make_unique<Net::ServerCore>(limits, sink);
            return;
        }
        for (int loop = 0; loop < loops; ++loop) {
            _loops.push_back(std::make_unique<Net::ServerLoop>(
                limits, _shared, loop, loops, sink,
                [this](int target, std::vector<Net::LoopItem>&& items) {
                    // Only queues the items. Delivering them here would enter another loop while
                    // the posting one is still in the middle of its work.
                    _posted.emplace_back(target, std::move(items));
                }));
        }
    }

    void OnOpen(Net::ConnectionId id, std::string_view address) {
        if (_single) {
            return _single->OnOpen(id, address);
        }
        Home(id).OnOpen(id, std::string(address));
        Pump();
    }
    void RefuseOpen(Net::ConnectionId id, std::string_view address) {
        if (_single) {
            return _single->RefuseOpen(id, address);
        }
        Home(id).OnRefused(id, std::string(address));
        Pump();
    }
    void OnMessage(Net::ConnectionId id, std::string_view text) {
        if (_single) {
            return _single->OnMessage(id, text);
        }
        Home(id).OnMessage(id, text);
        Pump();
    }
    void OnClose(Net::ConnectionId id) {
        if (_single) {
            return _single->OnClose(id);
        }
        Home(id).OnClose(id);
        Pump();
    }
    void Flush() {
        if (_single) {
            return _single->Flush();
        }
        // Items still under way are delivered first, so that the changes they cause are in the
        // list published below. The Pump at the end delivers what the loops post at the end of
        // their turn.
        Pump();
        // Every loop's changes go into the list before any lobby is sent it, as in one core.
        for (auto& loop : _loops) {
            loop->Core().PublishRoomList();
        }
        for (auto& loop : _loops) {
            loop->OnTurnEnd();
        }
        Pump();
    }

    void SetRoomGrace(double seconds, std::function<double()> clock) {
        // The clock is copied into each core and not moved, because the lambda runs once per loop.
        ForEach([&](Net::ServerCore& core) { core.SetRoomGrace(seconds, clock); });
    }
    void SetRoomStore(Net::RoomStore* store) {
        ForEach([&](Net::ServerCore& core) { core.SetRoomStore(store); });
    }
    void SetClock(Net::ServerCore::ClockFunction clock) {
        ForEach([&](Net::ServerCore& core) { core.SetClock(clock); });
    }
    void SetSteadyClock(Net::ServerCore::SteadyClock clock) {
        ForEach([&](Net::ServerCore& core) { core.SetSteadyClock(clock); });
    }
    void SetGameRecorder(Net::Authority::GameRecorder* recorder) {
        ForEach([&](Net::ServerCore& core) { core.SetGameRecorder(recorder); });
    }
    // One source for every loop, so the rooms' seeds come in the order they are made.
    void SetSeedSource(std::function<std::int32_t()> seeds) {
        ForEach([&](Net::ServerCore& core) { core.SetSeedSource(seeds); });
    }
    void ExpireRooms() {
        ForEach([](Net::ServerCore& core) { core.ExpireRooms(); });
    }
    void Tick() {
        ForEach([](Net::ServerCore& core) { core.Tick(); });
        Pump();
    }
    // Restored rooms go to the loops in turn.
    bool RestoreRoom(const Net::RoomSnapshot& room) { return First(_restored++).RestoreRoom(room); }
    bool UseStateFile(const std::string& path, std::string& error) {
        return First().UseStateFile(path, error);
    }
    void SaveState() { First().SaveState(); }

    // One of the two parts is always zero, since the group has either a single core or loops.
    std::size_t ConnectionCount() const {
        std::size_t count = _single ? _single->ConnectionCount() : 0;
        for (const auto& loop : _loops) {
            count += loop->Core().ConnectionCount();
        }
        return count;
    }
    std::size_t RoomCount() const {
        std::size_t count = _single ? _single->RoomCount() : 0;
        for (const auto& loop : _loops) {
            count += loop->Core().RoomCount();
        }
        return count;
    }

  private:
    // For groups with several loops only; callers return early when _single is set, as _loops is
    // then empty.
    Net::ServerLoop& Home(Net::ConnectionId id) {
        return *_loops[static_cast<std::size_t>(
            Net::ServerLoop::HomeOf(id, static_cast<int>(_loops.size())))];
    }
    // Wraps round the loops: with three of them, turns 0, 1, 2 and 3 give loops 0, 1, 2 and 0. The
    // default turn picks loop 0.
    Net::ServerCore& First(std::size_t turn = 0) {
        return _single ? *_single : _loops[turn % _loops.size()]->Core();
    }
    template <typename F>
    void ForEach(F&& f) {
        if (_single) {
            f(*_single);
        }
        for (auto& loop : _loops) {
            f(loop->Core());
        }
    }
    // Empties the outboxes into _posted and delivers from the front, so items arrive in the order
    // they were posted. Receiving may produce new posts: if loop 0 asks loop 1 and loop 1 answers,
    // the second round of PostOutbox queues the answer and the outer loop runs again. It ends only
    // when a round leaves nothing queued.
    void Pump() {
        do {
            for (auto& loop : _loops) {
                loop->PostOutbox();
            }
            while (!_posted.empty()) {
                auto [target, items] = std::move(_posted.front());
                // The entry is taken off before Receive runs, as that call can lead to new entries
                // at the back.
                _posted.pop_front();
                _loops[static_cast<std::size_t>(target)]->Receive(std::move(items));
            }
            for (auto& loop : _loops) {
                loop->PostOutbox();
            }
        } while (!_posted.empty());
    }

    // Declared before the loops that are given it, so it is built before them and destroyed after
    // them.
    Net::ServerShared _shared;
    std::unique_ptr<Net::ServerCore> _single;
    std::vector<std::unique_ptr<Net::ServerLoop>> _loops;
    // Pairs of target loop index and batch, oldest first.
    std::deque<std::pair<int, std::vector<Net::LoopItem>>> _posted;
    std::size_t _restored = 0;
};

}  // namespace NetTest
