/*
 * Links a room server with other nodes through Redis: leases show which nodes live, name keys say
 * who owns a room, and published messages ask for seats and spread nicknames. Connect leads to
 * Registered, after which the timers drive Renew and Poll; Lost undoes this and tries again.
 * Connections, timers and the maps of addresses and open questions belong to the _io thread, so
 * calls from outside are posted to it. What the server shares is read and changed under the
 * ServerShared lock. Callbacks given to ClaimName and ReserveSeat therefore run on the _io thread.
 */
#include "net/cluster/cluster_node.hpp"

#include <chrono>
#include <future>

#include <boost/asio/post.hpp>
#include <nlohmann/json.hpp>

#include "net/cluster/node_rooms.hpp"
#include "net/secure_random.hpp"

namespace Net::Cluster {

namespace {

using Json = nlohmann::json;

const std::string kNodes = "cardroom:nodes";
// Used both as a hash with the latest line for each nickname and as the channel on which changes
// are announced. Redis keeps keys and channels apart, so the two do not clash.
const std::string kBindings = "cardroom:bindings";
constexpr int kRetryMs = 500;
constexpr int kRequestMs = 120'000;  // a create's request id is remembered this long
// Redis runs a script without serving anyone else, so renewals are cut into pieces: 450 names make
// scripts of 200, 200 and 50.
constexpr std::size_t kNamesPerScript = 200;

// Holds the node's lease, a JSON object with its address and gen. It expires by itself, and a node
// without this key counts as gone.
std::string NodeKey(const std::string& id) {
    return "cardroom:node:" + id;
}
std::string RoomsKey(const std::string& id) {
    return "cardroom:rooms:" + id;
}
// Holds the id of the node that owns the room name, which is what the scripts compare before they
// renew or delete.
std::string NameKey(const std::string& key) {
    return "cardroom:room:" + key;
}
std::string Inbox(const std::string& id) {
    return "cardroom:to:" + id;
}

// Claims a name for a node, unless the same request claimed one before (then: that one).
// KEYS: the name, [the request]; ARGV: the node, the lease, the room key, the request's life.
const std::string kClaim = R"(
if #KEYS > 1 then
  local earlier = redis.call('GET', KEYS[2])
  if earlier then return {'retry', earlier} end
end
if redis.call('SET', KEYS[1], ARGV[1], 'NX', 'PX', ARGV[2]) then
  if #KEYS > 1 then redis.call('SET', KEYS[2], ARGV[3], 'PX', ARGV[4]) end
  return {'claimed'}
end
return {'taken'})";

// Renews the node's names; a name held by another node stays theirs and is returned.
const std::string kRenew = R"(
local taken = {}
for _, key in ipairs(KEYS) do
  local holder = redis.call('GET', key)
  if not holder or holder == ARGV[1] then
    redis.call('SET', key, ARGV[1], 'PX', ARGV[2])
  else
    taken[#taken + 1] = key
  end
end
return taken)";

// Gives names up, only those the node holds.
const std::string kRelease = R"(
for _, key in ipairs(KEYS) do
  if redis.call('GET', key) == ARGV[1] then redis.call('DEL', key) end
end
return 0)";

// Room keys can contain zero bytes, which would garble a log line. For display only: the result is
// no longer a usable key.
std::string Printable(std::string_view key) {
    std::string out(key);
    for (char& c : out) {
        if (c == '\0') {
            c = '#';
        }
    }
    return out;
}

}  // namespace

// The generation joins the start time in milliseconds with random hex digits, so two runs under
// the same node id differ. It is written into both the lease and the room list. The server must
// outlive this object, because the destructor still uses it.
ClusterNode::ClusterNode(RoomServer& server, ClusterSettings settings, Log log)
    : _server(server),
      _settings(std::move(settings)),
      _log(std::move(log)),
      _generation(std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count()) +
                  "-" + SecureRandom::Hex(4)),
      _work(boost::asio::make_work_guard(_io)),
      _commands(_io),
      _subscriber(_io),
      _leaseTimer(_io),
      _pollTimer(_io),
      _retryTimer(_io) {
    _server.UseCluster(*this);
    ServerShared& shared = _server.Shared();
    auto lock = shared.Lock();
    shared.SetBindingSink([this](const std::string& changes) {
        // The text is copied and handed to the _io thread, so whoever changes a binding does not
        // wait for Redis and _commands stays with one thread.
        boost::asio::post(_io, [this, changes] { ShareBindings(changes); });
    });
}

ClusterNode::~ClusterNode() {
    // The thread is joined before the sink is removed. A change arriving in between is only queued
    // on a stopped context and never runs.
    Stop();
    ServerShared& shared = _server.Shared();
    auto lock = shared.Lock();
    shared.SetBindingSink({});
}

void ClusterNode::Start() {
    if (_thread.joinable()) {
        return;
    }
    // Queued before the thread exists, so connecting is the first thing it does.
    boost::asio::post(_io, [this] {
        Connect();
        // Renewing at a third of the lease leaves room for a late round: a lease of 9000 ms is
        // renewed every 3000 ms. The lower bounds keep tiny settings from turning the timers into
        // a busy loop.
        Every(_leaseTimer, std::max(100, _settings.leaseMs / 3), &ClusterNode::Renew);
        Every(_pollTimer, std::max(20, _settings.pollMs), &ClusterNode::Poll);
    });
    _thread = std::thread([this] { _io.run(); });
}

void ClusterNode::Stop() {
    if (!_thread.joinable()) {
        return;
    }
    // Shared with the reply callback, which may outlive the wait below when Redis is slow.
    auto left = std::make_shared<std::promise<void>>();
    std::future<void> done = left->get_future();
    boost::asio::post(_io, [this, left] {
        // Set first, so that Lost ignores the connections going down and Every does not arm its
        // timer again.
        _stopping = true;
        _leaseTimer.cancel();
        _pollTimer.cancel();
        _retryTimer.cancel();
        // Without Redis there is nobody to tell. The keys run out with their lease, and other
        // nodes drop the id from the set when they find no lease.
        if (!_up) {
            left->set_value();
            return;
        }
        std::vector<std::string> keys;
        {
            ServerShared& shared = _server.Shared();
            auto lock = shared.Lock();
            keys = shared.RoomKeys();
        }
        // EVAL takes the script, the number of keys, the keys and then the arguments. The count
        // must match the names pushed below, or the node id would be read as a key.
        std::vector<std::string> release = {"EVAL", kRelease, std::to_string(keys.size())};
        for (const std::string& key : keys) {
            release.push_back(NameKey(key));
        }
        release.push_back(Id());
        _commands.Command(release);
        _commands.Command({"SREM", kNodes, Id()});
        // Redis answers the commands of a connection in order, so this reply also means that the
        // names were released and the id removed.
        _commands.Command({"DEL", NodeKey(Id()), RoomsKey(Id())},
                          [left](const RedisReply&) { left->set_value(); });
    });
    // Shutdown goes on after two seconds even if Redis does not answer; the leases then do the
    // cleaning up.
    done.wait_for(std::chrono::seconds(2));
    boost::asio::post(_io, [this] {
        _commands.Close();
        _subscriber.Close();
        // Every open question still gets an answer, so no caller waits for a callback that would
        // never come.
        for (auto& [id, asked] : _asked) {
            asked.done(Seat{ErrorCode::Unavailable, "the server is shutting down", "", ""});
        }
        _asked.clear();
        _work.reset();
        _io.stop();
    });
    _thread.join();
}

void ClusterNode::Every(boost::asio::steady_timer& timer, int ms, void (ClusterNode::*tick)()) {
    // The next wait starts after the tick, and the timer keeps running through an outage with its
    // ticks skipped. The first tick comes only after a full interval, which is why Registered
    // calls Renew and Poll itself.
    timer.expires_after(std::chrono::milliseconds(ms));
    timer.async_wait([this, &timer, ms, tick](const boost::system::error_code& error) {
        // A cancelled wait arrives with an error. _stopping covers a handler that was already
        // queued when the timer was cancelled.
        if (error || _stopping) {
            return;
        }
        if (_up) {
            (this->*tick)();
        }
        Every(timer, ms, tick);
    });
}

// ---- the connections ----

void ClusterNode::Connect() {
    // Runs when either connection comes up. Whichever is second finds both up and registers the
    // node; the test of _up keeps that to once per connect.
    auto both = [this] {
        if (_commands.Up() && _subscriber.Up() && !_up) {
            Registered();
        }
    };
    auto lost = [this](const std::string& reason) { Lost(reason); };
    _commands.Connect(_settings.redisHost, _settings.redisPort, both, lost);
    _subscriber.Connect(
        _settings.redisHost, _settings.redisPort,
        [this, both] {
            // Subscribes before both() can announce the node, so that its inbox is asked for
            // before others learn of it.
            _subscriber.Subscribe({Inbox(Id()), kBindings},
                                  [this](const std::string& channel, const std::string& payload) {
                                      OnMessage(channel, payload);
                                  });
            both();
        },
        lost);
}

void ClusterNode::Lost(const std::string& reason) {
    if (_stopping) {
        return;
    }
    // True for the first failure of an outage, whether the node was registered or never got that
    // far. Failed retries find _up false and _reported true and stay quiet, so an outage logs one
    // warning.
    const bool was = _up || !_reported;
    _up = false;
    _connected = false;
    // Both are closed even if only one failed, so that the next Connect starts from a known state.
    _commands.Close();
    _subscriber.Close();
    // A callback that asks again goes through post, so _asked does not change under this loop.
    for (auto& [id, asked] : _asked) {
        asked.done(Seat{ErrorCode::Unavailable, "the cluster cannot be reached", "", ""});
    }
    _asked.clear();
    {
        // Rooms this node cannot vouch for or send anyone to.
        ServerShared& shared = _server.Shared();
        auto lock = shared.Lock();
        _addresses.clear();
        if (shared.SetRemoteRooms({})) {
            shared.ListChanged();
        }
    }
    if (was) {
        ++_outages;
        _reported = true;
        _log("redis unreachable: serving this node's rooms, trying again",
             {{"event", "redis_down"},
              {"redis", _settings.redisHost + ":" + std::to_string(_settings.redisPort)},
              {"reason", reason}},
             "warn");
    }
    // Setting a new expiry cancels a wait still pending, so losing both connections leads to one
    // retry, not two.
    _retryTimer.expires_after(std::chrono::milliseconds(kRetryMs));
    _retryTimer.async_wait([this](const boost::system::error_code& error) {
        if (!error && !_stopping) {
            Connect();
        }
    });
}

void ClusterNode::Registered() {
    _up = true;
    _connected = true;
    // Forgets what was last written, since those keys may have run out during the outage. The
    // highest possible number stands for no version written yet.
    _writtenRooms.clear();
    _writtenVersion = ~std::uint64_t{0};
    _log(_reported ? "redis back: registered again" : "joined the cluster",
         {{"event", _reported ? "redis_up" : "registered"},
          {"node", Id()},
          {"redis", _settings.redisHost + ":" + std::to_string(_settings.redisPort)},
          {"lease_ms", std::to_string(_settings.leaseMs)}},
         "info");
    // Cleared only after the log line has used it to tell a return from a first join; the next
    // outage is then reported again.
    _reported = false;
    // The nicknames every node bound, so that a token works here as well.
    _commands.Command({"HGETALL", kBindings}, [this](const RedisReply& reply) {
        if (reply.kind != RedisReply::Kind::Array) {
            return;
        }
        std::string lines;
        // HGETALL answers with field and value in turn, so the values sit at 1, 3, 5 and so on.
        // Each is a whole change line with its nickname, and joined by newlines they form a log
        // that can be replayed.
        for (std::size_t i = 1; i < reply.elements.size(); i += 2) {
            lines += reply.elements[i].text;
            lines += '\n';
        }
        ServerShared& shared = _server.Shared();
        auto lock = shared.Lock();
        shared.ReplayBindings(lines);
    });
    Renew();
    Poll();
}

// ---- the lease, this node's rooms and names ----

void ClusterNode::Renew() {
    const std::string lease = std::to_string(_settings.leaseMs);
    _commands.Command(
        {"SET", NodeKey(Id()), Json{{"address", Id()}, {"gen", _generation}}.dump(), "PX", lease});
    // Repeated at each renewal, because another node removes the id when it once finds the lease
    // missing.
    _commands.Command({"SADD", kNodes, Id()});
    // Forced, because the list has to get a new expiry even when no room changed.
    PublishRooms(true);
    // The keys are copied under the lock, which is let go before Redis is involved.
    std::vector<std::string> keys;
    {
        ServerShared& shared = _server.Shared();
        auto lock = shared.Lock();
        keys = shared.RoomKeys();
    }
    // The script also takes back a name whose key ran out while the room lives on. Only a name
    // that another node has taken since is reported, and here it is merely logged.
    for (std::size_t from = 0; from < keys.size(); from += kNamesPerScript) {
        const std::size_t to = std::min(keys.size(), from + kNamesPerScript);
        std::vector<std::string> words = {"EVAL", kRenew, std::to_string(to - from)};
        for (std::size_t i = from; i < to; ++i) {
            words.push_back(NameKey(keys[i]));
        }
        words.push_back(Id());
        words.push_back(lease);
        _commands.Command(words, [this](const RedisReply& reply) {
            for (const RedisReply& taken : reply.elements) {
                _log("a room name of this node is held by another node",
                     {{"event", "name_conflict"}, {"room", Printable(taken.text)}}, "warn");
            }
        });
    }
}

void ClusterNode::PublishRooms(bool force) {
    std::string rooms;
    {
        ServerShared& shared = _server.Shared();
        auto lock = shared.Lock();
        const std::uint64_t version = shared.Version();
        // The cheap test: an unchanged version spares building the text at all.
        if (!force && version == _writtenVersion) {
            return;
        }
        // Read under the same lock as the rooms, so the version belongs to exactly this list.
        _writtenVersion = version;
        rooms = EncodeNodeRooms(Id(), _generation, shared.ListedRooms());
    }
    // The version can move without changing the encoded list, so the text is compared too before
    // anything is sent.
    if (!force && rooms == _writtenRooms) {
        return;
    }
    _writtenRooms = rooms;
    _commands.Command(
        {"SET", RoomsKey(Id()), std::move(rooms), "PX", std::to_string(_settings.leaseMs)});
}

// ---- the other nodes ----

void ClusterNode::Poll() {
    // Own changes go out before the others' are read, so a room change reaches Redis within about
    // one poll interval.
    PublishRooms(false);
    _commands.Command({"SMEMBERS", kNodes}, [this](const RedisReply& reply) {
        if (reply.kind != RedisReply::Kind::Array) {
            return;
        }
        std::vector<std::string> ids;
        for (const RedisReply& id : reply.elements) {
            if (id.text != Id()) {
                ids.push_back(id.text);
            }
        }
        // Redis gives the members of a set in no fixed order. Sorting keeps the nodes' rooms in
        // the same sequence from poll to poll.
        std::sort(ids.begin(), ids.end());
        ReadNodes(ids);
    });
}

void ClusterNode::ReadNodes(const std::vector<std::string>& ids) {
    // MGET without keys is an error, so a node that is alone clears its view here instead.
    if (ids.empty()) {
        ServerShared& shared = _server.Shared();
        auto lock = shared.Lock();
        _addresses.clear();
        if (shared.SetRemoteRooms({})) {
            shared.ListChanged();
        }
        return;
    }
    // One command reads leases and lists at the same moment. For two nodes the reply holds the
    // leases at 0 and 1 and the lists at 2 and 3, so the list of node i is at ids.size() + i.
    std::vector<std::string> words = {"MGET"};
    for (const std::string& id : ids) {
        words.push_back(NodeKey(id));
    }
    for (const std::string& id : ids) {
        words.push_back(RoomsKey(id));
    }
    _commands.Command(words, [this, ids](const RedisReply& reply) {
        // An unexpected reply leaves the last known nodes and rooms in place until the next poll.
        if (reply.kind != RedisReply::Kind::Array || reply.elements.size() != 2 * ids.size()) {
            return;
        }
        std::vector<ServerShared::Remote> rooms;
        std::map<std::string, std::string> addresses;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const RedisReply& lease = reply.elements[i];
            if (lease.kind != RedisReply::Kind::String) {
                // Its lease ran out: gone, its rooms with it.
                _commands.Command({"SREM", kNodes, ids[i]});
                continue;
            }
            const Json node = Json::parse(lease.text, nullptr, false);
            if (!node.is_object() || !node.contains("address") || !node["address"].is_string() ||
                !node.contains("gen") || !node["gen"].is_string()) {
                continue;
            }
            // Stored before the list is looked at, so a node whose list is absent can still be
            // asked for a seat by room name.
            addresses[ids[i]] = node["address"].get<std::string>();
            const RedisReply& listed = reply.elements[ids.size() + i];
            if (listed.kind != RedisReply::Kind::String) {
                continue;
            }
            // The decoder gets the id and gen from the current lease. If it returns nothing, the
            // node adds no rooms this round.
            if (auto decoded =
                    DecodeNodeRooms(listed.text, ids[i], node["gen"].get<std::string>())) {
                rooms.insert(rooms.end(), std::make_move_iterator(decoded->begin()),
                             std::make_move_iterator(decoded->end()));
            }
        }
        // Replaced whole, so nodes that have gone disappear without being removed one by one.
        _addresses = std::move(addresses);
        ServerShared& shared = _server.Shared();
        auto lock = shared.Lock();
        if (shared.SetRemoteRooms(std::move(rooms))) {
            shared.ListChanged();
        }
    });
}

// ---- names ----

void ClusterNode::ClaimName(const std::string& key, const std::string& request,
                            std::function<void(Claim)> done) {
    boost::asio::post(_io, [this, key, request, done = std::move(done)] {
        if (!_up) {
            return done(Claim{Claim::Outcome::Unavailable, ""});
        }
        // The second key is there only when the caller gave a request id. The script looks at the
        // number of keys and reads the last two arguments only if there are two, so they can be
        // passed either way.
        std::vector<std::string> words = {"EVAL", kClaim, request.empty() ? "1" : "2",
                                          NameKey(key)};
        if (!request.empty()) {
            words.push_back("cardroom:request:" + request);
        }
        words.insert(words.end(),
                     {Id(), std::to_string(_settings.leaseMs), key, std::to_string(kRequestMs)});
        _commands.Command(words, [done](const RedisReply& reply) {
            // Without a proper answer it is unknown whether the claim took hold. If it did, the
            // name runs out after leaseMs unless the server has a room of that key to renew.
            if (reply.kind != RedisReply::Kind::Array || reply.elements.empty()) {
                return done(Claim{Claim::Outcome::Unavailable, ""});
            }
            const std::string& outcome = reply.elements[0].text;
            if (outcome == "claimed") {
                return done(Claim{Claim::Outcome::Claimed, ""});
            }
            if (outcome == "retry" && reply.elements.size() > 1) {
                // The second element is the room key claimed earlier under this request, which may
                // differ from the one asked for now.
                return done(Claim{Claim::Outcome::Retry, reply.elements[1].text});
            }
            done(Claim{Claim::Outcome::Taken, ""});
        });
    });
}

void ClusterNode::ReleaseName(const std::string& key) {
    boost::asio::post(_io, [this, key] {
        if (_up) {
            // The script deletes the key only if this node still holds it, so a late release
            // cannot take the name from a new owner. While Redis is down nothing is sent and the
            // lease ends the claim.
            _commands.Command({"EVAL", kRelease, "1", NameKey(key), Id()});
        }
    });
}

// ---- seats on other nodes ----

void ClusterNode::ReserveSeat(const std::string& key, const std::string& node,
                              const std::string& nickname, std::function<void(Seat)> done) {
    boost::asio::post(_io, [this, key, node, nickname, done = std::move(done)]() mutable {
        if (!_up) {
            return done(Seat{ErrorCode::Unavailable, "the cluster cannot be reached", "", ""});
        }
        // A caller that knows the node skips the name lookup and depends on the last poll for the
        // address. An empty node means the owner must first be found by the room's name.
        if (!node.empty()) {
            auto address = _addresses.find(node);
            if (address == _addresses.end()) {
                return done(Seat{ErrorCode::NoSuchRoom, "the room's node is gone", "", ""});
            }
            return Reserve(key, address->second, node, nickname, std::move(done));
        }
        _commands.Command({"GET", NameKey(key)}, [this, key, nickname, done = std::move(done)](
                                                     const RedisReply& holder) mutable {
            if (holder.Failed()) {
                return done(Seat{ErrorCode::Unavailable, "the cluster cannot be reached", "", ""});
            }
            // A name held by this very node also counts as not found, since this path leads only
            // to rooms elsewhere.
            if (holder.kind != RedisReply::Kind::String || holder.text == Id()) {
                return done(Seat{ErrorCode::NoSuchRoom, "no room of that name", "", ""});
            }
            const std::string owner = holder.text;
            auto address = _addresses.find(owner);
            if (address != _addresses.end()) {
                return Reserve(key, address->second, owner, nickname, std::move(done));
            }
            // The owner may have joined after the last poll, so its lease is read directly before
            // it is given up as gone.
            _commands.Command({"GET", NodeKey(owner)}, [this, key, owner, nickname,
                                                        done = std::move(done)](
                                                           const RedisReply& lease) mutable {
                const Json found = lease.kind == RedisReply::Kind::String
                                       ? Json::parse(lease.text, nullptr, false)
                                       : Json();
                if (!found.is_object() || !found.contains("address") ||
                    !found["address"].is_string()) {
                    return done(Seat{ErrorCode::NoSuchRoom, "the room's node is gone", "", ""});
                }
                Reserve(key, found["address"].get<std::string>(), owner, nickname, std::move(done));
            });
        });
    });
}

void ClusterNode::Reserve(const std::string& key, const std::string& address,
                          const std::string& node, const std::string& nickname,
                          std::function<void(Seat)> done) {
    // The counter makes ids such as "a#1" and "a#2", which tell apart the questions open at the
    // same time. The owner sends the id back with its answer.
    const std::string id = Id() + "#" + std::to_string(++_nextAsk);
    Asked& asked = _asked[id];
    asked.done = std::move(done);
    asked.address = address;
    // Made here and sent to the owner, so both sides know the ticket without the answer having to
    // carry it.
    asked.ticket = SecureRandom::Hex(16);
    asked.timeout = std::make_unique<boost::asio::steady_timer>(_io);
    asked.timeout->expires_after(std::chrono::milliseconds(_settings.answerMs));
    asked.timeout->async_wait([this, id](const boost::system::error_code& error) {
        // Cancelling or destroying the timer also runs this handler, but with an error, so only a
        // real timeout answers.
        if (!error) {
            Answered(id, ErrorCode::Unavailable, "the room's node did not answer");
        }
    });
    const Json ask = {{"op", "reserve"}, {"id", id},         {"from", Id()},
                      {"room", key},     {"nick", nickname}, {"ticket", asked.ticket}};
    _commands.Command({"PUBLISH", Inbox(node), ask.dump()}, [this, id](const RedisReply& reply) {
        if (reply.Failed()) {
            Answered(id, ErrorCode::Unavailable, "the cluster cannot be reached");
        } else if (reply.kind == RedisReply::Kind::Integer && reply.integer == 0) {
            Answered(id, ErrorCode::NoSuchRoom, "the room's node is gone");
        }
    });
}

void ClusterNode::Answered(const std::string& id, ErrorCode code, const std::string& message) {
    auto found = _asked.find(id);
    // The owner's answer, the timeout and the result of PUBLISH may all end up here. The first
    // removes the entry and the others find none, so done runs once.
    if (found == _asked.end()) {
        return;
    }
    Asked asked = std::move(found->second);
    _asked.erase(found);
    if (asked.timeout) {
        asked.timeout->cancel();
    }
    Seat seat{code, message, asked.address, asked.ticket};
    // A refused seat carries neither address nor ticket, so a caller cannot send a client off with
    // them by mistake.
    if (code != ErrorCode::None) {
        seat.address.clear();
        seat.ticket.clear();
    }
    asked.done(std::move(seat));
}

void ClusterNode::OnMessage(const std::string& channel, const std::string& payload) {
    if (channel == kBindings) {
        // The first line names the sender and the rest are change lines. Redis delivers a message
        // to its sender as well if it subscribed, so the node's own changes are dropped here.
        const auto newline = payload.find('\n');
        if (newline == std::string::npos || payload.substr(0, newline) == Id()) {
            return;
        }
        ServerShared& shared = _server.Shared();
        auto lock = shared.Lock();
        shared.ReplayBindings(std::string_view(payload).substr(newline + 1));
        return;
    }
    const Json message = Json::parse(payload, nullptr, false);
    // Anything without a textual op and id is ignored, as there would be no question to match it
    // to.
    if (!message.is_object() || !message.contains("op") || !message["op"].is_string() ||
        !message.contains("id") || !message["id"].is_string()) {
        return;
    }
    const std::string op = message["op"].get<std::string>();
    const std::string id = message["id"].get<std::string>();
    if (op == "reserved") {
        const std::string code = message.value("code", "");
        Answered(id, ErrorCodeFromString(code), message.value("message", "cannot join"));
        return;
    }
    if (op != "reserve" || !message.contains("from") || !message["from"].is_string() ||
        !message.contains("room") || !message["room"].is_string() || !message.contains("nick") ||
        !message["nick"].is_string() || !message.contains("ticket") ||
        !message["ticket"].is_string()) {
        return;
    }
    const std::string from = message["from"].get<std::string>();
    _server.ReserveSeat(
        message["room"].get<std::string>(), message["nick"].get<std::string>(),
        message["ticket"].get<std::string>(), _settings.reservationSeconds,
        [this, from, id](ErrorCode code) {
            // The server may call back on another thread, so the answer is posted to the one that
            // owns _commands. If it cannot be sent, the asker's timeout ends the wait.
            boost::asio::post(_io, [this, from, id, code] {
                const Json answer = {
                    {"op", "reserved"},
                    {"id", id},
                    {"code", std::string(ToString(code))},
                    {"message", code == ErrorCode::None         ? "seat kept"
                                : code == ErrorCode::RoomFull   ? "room is full"
                                : code == ErrorCode::RoomClosed ? "room takes no new members"
                                                                : "no room of that name"}};
                _commands.Command({"PUBLISH", Inbox(from), answer.dump()});
            });
        });
}

// ---- nicknames ----

void ClusterNode::ShareBindings(const std::string& changes) {
    if (!_up) {
        return;
    }
    std::size_t start = 0;
    // Takes one line at a time and accepts a last one without a newline. Lines that are not JSON
    // or have no nickname are skipped without stopping the rest.
    while (start < changes.size()) {
        std::size_t end = changes.find('\n', start);
        if (end == std::string::npos) {
            end = changes.size();
        }
        const std::string line = changes.substr(start, end - start);
        start = end + 1;
        const Json parsed = Json::parse(line, nullptr, false);
        if (!parsed.is_object() || !parsed.contains("nick") || !parsed["nick"].is_string()) {
            continue;
        }
        const std::string nick = parsed["nick"].get<std::string>();
        // The hash keeps one entry per nickname, so a later line replaces the earlier one and a
        // forgotten nickname leaves no trace. Registered reads it to catch up.
        if (parsed.contains("salt")) {
            _commands.Command({"HSET", kBindings, nick, line});
        } else {
            _commands.Command({"HDEL", kBindings, nick});
        }
    }
    // Sent after the hash commands, so a node joining later finds the changes there while those
    // already subscribed get them now. The id in front is what OnMessage uses to skip its own.
    _commands.Command({"PUBLISH", kBindings, Id() + "\n" + changes});
}

}  // namespace Net::Cluster
