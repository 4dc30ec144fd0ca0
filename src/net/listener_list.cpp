/*
 * Keeps registered listeners as plain pointers, each at most once, and calls them in the order
 * they were added. The list does not own them, so a listener has to be removed before it is
 * destroyed.
 */
#include "net/listener_list.hpp"

#include <algorithm>
#include <iostream>

namespace Net {

void ListenerList::Add(RoomListener& listener) {
    if (!Contains(listener)) {
        _listeners.push_back(&listener);
    }
}

void ListenerList::Remove(RoomListener& listener) {
    std::erase(_listeners, &listener);
}

bool ListenerList::Contains(const RoomListener& listener) const {
    return std::find(_listeners.begin(), _listeners.end(), &listener) != _listeners.end();
}

void ListenerList::Notify(const std::function<void(RoomListener&)>& call) {
    const std::vector<RoomListener*> snapshot = _listeners;
    for (RoomListener* listener : snapshot) {
        // An earlier call in this walk may have removed this listener, so the live list decides,
        // not the snapshot.
        if (!Contains(*listener)) {
            continue;
        }
        try {
            call(*listener);
        } catch (const std::exception& error) {
            std::string line = std::string("room listener failed: ") + error.what();
            if (_report) {
                _report(line);
            } else {
                std::cerr << line << '\n';
            }
        }
    }
}

}  // namespace Net
