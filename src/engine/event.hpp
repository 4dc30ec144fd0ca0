#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

// A list of handlers. Emitting iterates over a snapshot, so a handler may subscribe or
// unsubscribe (itself or others) safely; removed handlers are skipped.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Token = int;

    Token Subscribe(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{_nextToken++, std::move(handler), true});
        _entries.push_back(entry);
        return entry->token;
    }
    void Unsubscribe(Token token) {
        for (auto& e : _entries) {
            if (e->token == token)
                e->live = false;
        }
        std::erase_if(_entries, [](const auto& e) { return !e->live; });
    }
    void Clear() {
        for (auto& e : _entries)
            e->live = false;
        _entries.clear();
    }
    bool HasSubscribers() const { return !_entries.empty(); }

    // Exceptions from handlers propagate; callers that must survive them use the engine's guard.
    void Emit(Args... args) const {
        auto snapshot = _entries;
        for (auto& e : snapshot) {
            if (e->live)
                e->handler(args...);
        }
    }

  private:
    struct Entry {
        Token token;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
    Token _nextToken = 1;
};

}  // namespace Platform
