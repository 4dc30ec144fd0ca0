#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "net/room_listener.hpp"

namespace Net {

// The registered listeners. Notify walks a snapshot, so a listener may register or unregister
// listeners while being called; one unregistered during the walk is not called any more.
// An exception thrown by one listener is reported and does not stop the others.
class ListenerList {
  public:
    using ErrorReport = std::function<void(const std::string&)>;

    void Add(RoomListener& listener);
    void Remove(RoomListener& listener);
    bool Contains(const RoomListener& listener) const;
    void SetErrorReport(ErrorReport report) { _report = std::move(report); }

    void Notify(const std::function<void(RoomListener&)>& call);

  private:
    std::vector<RoomListener*> _listeners;
    ErrorReport _report;
};

}  // namespace Net
