#pragma once

#include <string>
#include <vector>

namespace Net::Cluster {

// One reply of Redis, copied out of the client library's structure.
struct RedisReply {
    enum class Kind { Lost, Nil, Error, Status, String, Integer, Array };
    Kind kind = Kind::Lost;  // Lost: the connection went before the reply came
    std::string text;        // Error, Status, String
    long long integer = 0;
    std::vector<RedisReply> elements;

    bool Failed() const { return kind == Kind::Lost || kind == Kind::Error; }
};

}  // namespace Net::Cluster
