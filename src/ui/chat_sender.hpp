#pragma once

#include <string>

#include "net/member.hpp"

namespace UI {

// Who may speak in a name: a remote call carrying a display name is believed only when the
// member the server saw sending it holds a human seat with exactly that name.
class ChatSender {
  public:
    static bool IsSeatedAs(const Net::Member& caller, const std::string& name);
};

}  // namespace UI
