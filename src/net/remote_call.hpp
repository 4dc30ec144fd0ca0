#pragma once

#include <string>
#include <vector>

#include "net/member.hpp"
#include "net/value.hpp"

namespace Net {

// A remote call as received: the sender is the member the server saw sending it.
struct RemoteCall {
    std::string method;
    std::vector<Value> args;
    Member sender;
};

}  // namespace Net
