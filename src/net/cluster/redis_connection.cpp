/*
 * Runs one asynchronous hiredis connection on a Boost.Asio io_context. Connect opens the socket
 * and hands hiredis a set of hooks; through them a Link waits for the socket to become readable or
 * writable and calls hiredis back, which in turn delivers replies to OnReply. A command's callback
 * is used once, while a subscription's serves until the connection is closed or replaced. Nothing
 * here is locked, so calls into the connection and the handlers of the io_context have to take
 * turns on one thread.
 */
#include "net/cluster/redis_connection.hpp"

#include <hiredis/async.h>
#include <hiredis/hiredis.h>

#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/post.hpp>

namespace Net::Cluster {

namespace {

// Makes a deep copy, because hiredis frees its reply once the callback returns. Arrays recurse: a
// message of three strings becomes an Array with three String elements. A null reply, which
// hiredis passes when the connection ends before an answer, gives a default RedisReply.
RedisReply Copy(const redisReply* reply) {
    RedisReply out;
    if (reply == nullptr) {
        return out;
    }
    switch (reply->type) {
        case REDIS_REPLY_NIL:
            out.kind = RedisReply::Kind::Nil;
            break;
        case REDIS_REPLY_ERROR:
            out.kind = RedisReply::Kind::Error;
            // Copying by length keeps zero bytes inside the text.
            out.text.assign(reply->str, reply->len);
            break;
        case REDIS_REPLY_STATUS:
            out.kind = RedisReply::Kind::Status;
            out.text.assign(reply->str, reply->len);
            break;
        case REDIS_REPLY_STRING:
            out.kind = RedisReply::Kind::String;
            out.text.assign(reply->str, reply->len);
            break;
        case REDIS_REPLY_INTEGER:
            out.kind = RedisReply::Kind::Integer;
            out.integer = reply->integer;
            break;
        case REDIS_REPLY_ARRAY:
            out.kind = RedisReply::Kind::Array;
            for (std::size_t i = 0; i < reply->elements; ++i) {
                out.elements.push_back(Copy(reply->element[i]));
            }
            break;
        default:
            out.kind = RedisReply::Kind::Error;
            out.text = "unknown reply";
    }
    return out;
}

}  // namespace

// The socket of one hiredis context as Asio sees it. hiredis owns the descriptor and closes it;
// the hooks below only say when it wants to read or write.
struct RedisConnection::Link {
    Link(boost::asio::io_context& io, redisAsyncContext* context)
        : context(context), socket(io, context->c.fd) {}

    redisAsyncContext* context;
    boost::asio::posix::stream_descriptor socket;
    std::weak_ptr<Link> self;
    // The first two flags say what hiredis wants, the armed ones whether a wait is outstanding.
    // They differ whenever hiredis changes its mind during a wait.
    bool reading = false;
    bool writing = false;
    bool readArmed = false;
    bool writeArmed = false;

    // An Asio wait fires once, but hiredis expects its interest to last until DelRead, so the
    // handler arms the next wait itself. A wait already outstanding is left to serve repeated
    // AddRead calls.
    void ArmRead() {
        if (readArmed || !reading || context == nullptr) {
            return;
        }
        readArmed = true;
        socket.async_wait(boost::asio::posix::descriptor_base::wait_read,
                          [link = self.lock()](const boost::system::error_code& error) {
                              // Cleared before hiredis runs, since the read may call AddRead,
                              // which has to be able to arm a new wait.
                              link->readArmed = false;
                              if (error || link->context == nullptr || !link->reading) {
                                  return;
                              }
                              redisAsyncHandleRead(link->context);
                              // The read may have ended the connection; Cleanup has then set the
                              // context to null and this does nothing.
                              link->ArmRead();
                          });
    }
    // Works like ArmRead, but hiredis withdraws its interest once its output is sent. Waiting on
    // regardless would fire over and over, as an idle socket is nearly always writable.
    void ArmWrite() {
        if (writeArmed || !writing || context == nullptr) {
            return;
        }
        writeArmed = true;
        socket.async_wait(boost::asio::posix::descriptor_base::wait_write,
                          [link = self.lock()](const boost::system::error_code& error) {
                              link->writeArmed = false;
                              if (error || link->context == nullptr || !link->writing) {
                                  return;
                              }
                              redisAsyncHandleWrite(link->context);
                              link->ArmWrite();
                          });
    }

    static Link& Of(void* data) { return *static_cast<Link*>(data); }
    static void AddRead(void* data) {
        Of(data).reading = true;
        Of(data).ArmRead();
    }
    static void DelRead(void* data) { Of(data).reading = false; }
    static void AddWrite(void* data) {
        Of(data).writing = true;
        Of(data).ArmWrite();
    }
    static void DelWrite(void* data) { Of(data).writing = false; }
    // hiredis calls this while it frees the context. Pending waits end with an error, and
    // releasing the descriptor keeps the Link's destructor from closing a socket that hiredis
    // closes itself.
    static void Cleanup(void* data) {
        Link& link = Of(data);
        link.context = nullptr;
        link.reading = link.writing = false;
        boost::system::error_code ignored;
        link.socket.cancel(ignored);
        (void)link.socket.release();
    }
};

// One command's callback; subscriptions keep theirs for the connection's life.
struct RedisConnection::Pending {
    RedisConnection* owner = nullptr;
    Done done;
    // Set for subscriptions only. OnReply tells the two kinds apart by it, and with that whether
    // it has to delete the object.
    std::function<void(const std::string&, const std::string&)> message;
};

RedisConnection::RedisConnection(boost::asio::io_context& io) : _io(io) {}

RedisConnection::~RedisConnection() {
    Close();
}

void RedisConnection::Connect(const std::string& host, int port, std::function<void()> up,
                              std::function<void(const std::string&)> down) {
    // Ends any earlier connection first, so Connect can be called again to retry. It also clears
    // both handlers, so the new ones are stored after it.
    Close();
    _onUp = std::move(up);
    _onDown = std::move(down);
    redisAsyncContext* context = redisAsyncConnect(host.c_str(), port);
    if (context == nullptr || context->err != 0) {
        // The text is copied because errstr lives inside the context that is freed next.
        const std::string reason = context == nullptr ? "out of memory" : context->errstr;
        if (context != nullptr) {
            redisAsyncFree(context);
        }
        Lost(reason);
        return;
    }
    _context = context;
    context->data = this;
    _link = std::make_shared<Link>(_io, context);
    // A weak reference, since a shared one would make the Link keep itself alive.
    _link->self = _link;
    context->ev.data = _link.get();
    context->ev.addRead = Link::AddRead;
    context->ev.delRead = Link::DelRead;
    context->ev.addWrite = Link::AddWrite;
    context->ev.delWrite = Link::DelWrite;
    context->ev.cleanup = Link::Cleanup;
    // The hooks must be in place by now: setting this callback makes hiredis ask for a write
    // event, by which it notices that the connection stands.
    redisAsyncSetConnectCallback(context, OnConnect);
    redisAsyncSetDisconnectCallback(context, OnDisconnect);
}

void RedisConnection::OnConnect(const redisAsyncContext* context, int status) {
    auto* self = static_cast<RedisConnection*>(context->data);
    if (self == nullptr) {
        return;
    }
    if (status != REDIS_OK) {
        // hiredis frees the context after this.
        self->_context = nullptr;
        self->Lost(context->errstr);
        return;
    }
    self->_up = true;
    if (self->_onUp) {
        // Posted, so the handler runs after hiredis has returned from its own callback.
        boost::asio::post(self->_io, self->_onUp);
    }
}

void RedisConnection::OnDisconnect(const redisAsyncContext* context, int /*status*/) {
    auto* self = static_cast<RedisConnection*>(context->data);
    if (self == nullptr) {
        return;
    }
    // hiredis is already freeing the context; forgetting it here keeps Close from freeing it
    // again.
    self->_context = nullptr;
    self->Lost(context->err != 0 ? context->errstr : "connection closed");
}

void RedisConnection::Lost(const std::string& reason) {
    _up = false;
    // The subscriptions' callbacks stay until the context is gone for good (Connect, Close).
    if (auto down = std::exchange(_onDown, {})) {
        boost::asio::post(_io, [down = std::move(down), reason] { down(reason); });
    }
}

void RedisConnection::OnReply(redisAsyncContext* context, void* reply, void* data) {
    auto* pending = static_cast<Pending*>(data);
    if (pending->message) {
        // A subscription: its messages are ["message", channel, payload].
        const RedisReply copied = Copy(static_cast<redisReply*>(reply));
        // The confirmation of a subscription also has three elements, so the first word decides.
        // The Pending is not deleted here, as further messages arrive through it.
        if (context->data != nullptr && copied.kind == RedisReply::Kind::Array &&
            copied.elements.size() == 3 && copied.elements[0].text == "message") {
            pending->message(copied.elements[1].text, copied.elements[2].text);
        }
        return;
    }
    // hiredis calls back once per command, so ownership returns here. After a lost connection done
    // gets an empty reply; during Close, where data is null, it is dropped without being called.
    std::unique_ptr<Pending> owned(pending);
    if (owned->done && context->data != nullptr) {
        owned->done(Copy(static_cast<redisReply*>(reply)));
    }
}

void RedisConnection::Command(const std::vector<std::string>& words, Done done) {
    if (_context == nullptr) {
        if (done) {
            // Even without a connection the answer comes later through the io_context, so done
            // does not run inside Command.
            boost::asio::post(_io, [done = std::move(done)] { done(RedisReply{}); });
        }
        return;
    }
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const std::string& word : words) {
        argv.push_back(word.data());
        lengths.push_back(word.size());
    }
    auto pending = std::make_unique<Pending>();
    pending->owner = this;
    pending->done = std::move(done);
    // hiredis copies the words into its output buffer, so the pointers need to last only for this
    // call. On success OnReply takes over the Pending; on failure it is still owned here and done
    // gets an empty reply.
    if (redisAsyncCommandArgv(_context, OnReply, pending.get(), static_cast<int>(argv.size()),
                              argv.data(), lengths.data()) == REDIS_OK) {
        pending.release();
    } else if (pending->done) {
        boost::asio::post(_io, [done = std::move(pending->done)] { done(RedisReply{}); });
    }
}

// Does nothing without a connection, and subscriptions do not carry over to the next one, so a
// caller has to subscribe again after each Connect.
void RedisConnection::Subscribe(
    const std::vector<std::string>& channels,
    std::function<void(const std::string&, const std::string&)> message) {
    if (_context == nullptr) {
        return;
    }
    auto pending = std::make_unique<Pending>();
    pending->owner = this;
    pending->message = std::move(message);
    std::vector<std::string> words = {"SUBSCRIBE"};
    words.insert(words.end(), channels.begin(), channels.end());
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const std::string& word : words) {
        argv.push_back(word.data());
        lengths.push_back(word.size());
    }
    if (redisAsyncCommandArgv(_context, OnReply, pending.get(), static_cast<int>(argv.size()),
                              argv.data(), lengths.data()) == REDIS_OK) {
        // One Pending serves all the channels of the call and stays owned here, while hiredis
        // holds a plain pointer to it.
        _subscriptions.push_back(std::move(pending));
    }
}

void RedisConnection::Close() {
    // Dropped first, so a deliberate close is not reported as a loss.
    _onDown = {};
    _onUp = {};
    if (_context != nullptr) {
        redisAsyncContext* context = std::exchange(_context, nullptr);
        context->data = nullptr;  // no callback of ours runs while it goes
        redisAsyncFree(context);
    }
    // Only after the free, which still calls Cleanup on the Link and OnReply on the subscriptions.
    _link.reset();
    _subscriptions.clear();
    _up = false;
}

}  // namespace Net::Cluster
