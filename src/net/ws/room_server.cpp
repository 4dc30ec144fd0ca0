/*
 * Runs several event loops as one server. Each loop pairs a WebSocketServer with a ServerLoop, and
 * they share one ServerShared and one table of address counts. Work for a loop is posted to its
 * server, so callers on other threads do not touch its core directly. Deliver passes items between
 * loops, while Wake asks a loop for a turn end after the room list changed.
 */
#include "net/ws/room_server.hpp"

#include <stdexcept>

namespace Net {

// The flags are allocated before the body checks the count, hence the floor of 1 here.
RoomServer::RoomServer(const ServerLimits& limits, WebSocketServerOptions options, int loops)
    : _shared(limits), _woken(std::make_unique<std::atomic<bool>[]>(loops < 1 ? 1 : loops)) {
    if (loops < 1) {
        throw std::invalid_argument("a room server needs at least one loop");
    }
    options.reusePort = options.reusePort || loops > 1;
    // With 3 loops the first ids are 1, 2 and 3 and the step is 3, which keeps the loops' id
    // sequences apart.
    options.idStep = static_cast<std::uint64_t>(loops);
    options.addressCounts = std::make_shared<AddressCounts>();
    for (int loop = 0; loop < loops; ++loop) {
        options.firstId = static_cast<std::uint64_t>(loop) + 1;
        _servers.push_back(std::make_unique<WebSocketServer>(options));
        _loops.push_back(
            std::make_unique<ServerLoop>(limits, _shared, loop, loops, *_servers.back(),
                                         [this](int target, std::vector<LoopItem>&& items) {
                                             Deliver(target, std::move(items));
                                         }));
    }
    // Under the shared lock, from the loop whose rooms changed: the others send the new list.
    _shared.SetListChanged([this] {
        for (int loop = 0; loop < Loops(); ++loop) {
            Wake(loop);
        }
    });
}

RoomServer::~RoomServer() {
    Stop();
}

void RoomServer::Start() {
    // The first server listens before the others so that they can take over the port it reports.
    _servers.front()->Listen();
    for (std::size_t loop = 1; loop < _servers.size(); ++loop) {
        _servers[loop]->UsePort(_servers.front()->Port());
        _servers[loop]->Listen();
    }
    for (std::size_t loop = 0; loop < _servers.size(); ++loop) {
        _servers[loop]->Start(*_loops[loop]);
    }
}

void RoomServer::Stop() {
    for (auto& server : _servers) {
        server->Stop();
    }
}

void RoomServer::Post(int loop, std::function<void()> task) {
    _servers[static_cast<std::size_t>(loop)]->Post(std::move(task));
}

void RoomServer::Drain(int seconds) {
    for (int loop = 0; loop < Loops(); ++loop) {
        WebSocketServer* server = _servers[static_cast<std::size_t>(loop)].get();
        ServerCore* core = &Core(loop);
        server->Post([server, core, seconds] {
            core->Drain(seconds);
            server->RequestTurnEnd();
        });
    }
}

std::uint64_t RoomServer::Members() {
    std::uint64_t members = 0;
    // Each core sets its count at the end of a batch, so the sum may lag slightly.
    for (int loop = 0; loop < Loops(); ++loop) {
        members += Stats(loop).members.Get();
    }
    return members;
}

void RoomServer::UseCluster(ClusterDirectory& cluster) {
    for (int loop = 0; loop < Loops(); ++loop) {
        WebSocketServer* server = _servers[static_cast<std::size_t>(loop)].get();
        Core(loop).SetCluster(&cluster, [server](std::function<void()> task) {
            server->Post([server, task = std::move(task)] {
                task();
                server->RequestTurnEnd();
            });
        });
    }
}

void RoomServer::ReserveSeat(const std::string& key, const std::string& nickname,
                             const std::string& ticket, double seconds,
                             std::function<void(ErrorCode)> done) {
    // The lock ends with the inner block, before `done` can run, as the mutex is not recursive.
    std::optional<int> loop;
    {
        auto lock = _shared.Lock();
        loop = _shared.LoopOf(key);
    }
    if (!loop) {
        // Here `done` runs on the caller's thread; otherwise it runs in the task posted to the
        // room's loop.
        done(ErrorCode::NoSuchRoom);
        return;
    }
    ServerCore* core = &Core(*loop);
    Post(*loop, [core, key, nickname, ticket, seconds, done = std::move(done)] {
        done(core->ReserveSeat(key, nickname, ticket, seconds));
    });
}

void RoomServer::Deliver(int loop, std::vector<LoopItem>&& items) {
    // Copies of the task share one batch, and Receive can still move the items out of it.
    auto batch = std::make_shared<std::vector<LoopItem>>(std::move(items));
    WebSocketServer* server = _servers[static_cast<std::size_t>(loop)].get();
    ServerLoop* target = _loops[static_cast<std::size_t>(loop)].get();
    server->Post([server, target, batch] {
        target->Receive(std::move(*batch));
        server->RequestTurnEnd();
    });
}

void RoomServer::Wake(int loop) {
    // Wakes that come before the posted task runs collapse into it: three quick list changes post
    // one task.
    if (_woken[static_cast<std::size_t>(loop)].exchange(true)) {
        return;
    }
    WebSocketServer* server = _servers[static_cast<std::size_t>(loop)].get();
    server->Post([this, server, loop] {
        // Cleared before the turn end is requested, so that a later change posts a new task.
        _woken[static_cast<std::size_t>(loop)] = false;
        server->RequestTurnEnd();
    });
}

}  // namespace Net
