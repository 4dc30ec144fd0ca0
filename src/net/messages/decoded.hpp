#pragma once

#include <optional>
#include <string>
#include <utility>

#include "net/error_code.hpp"

namespace Net::Messages {

// A request as the server read it, or why it could not: the code and the text its sender is
// answered with.
template <class T>
class Decoded {
  public:
    Decoded(T value) : _value(std::move(value)) {}
    Decoded(ErrorCode code, std::string message) : _code(code), _message(std::move(message)) {}

    explicit operator bool() const { return _value.has_value(); }
    T& operator*() { return *_value; }
    const T& operator*() const { return *_value; }
    T* operator->() { return &*_value; }
    const T* operator->() const { return &*_value; }

    ErrorCode Code() const { return _code; }
    const std::string& Message() const { return _message; }

  private:
    std::optional<T> _value;
    ErrorCode _code = ErrorCode::None;
    std::string _message;
};

}  // namespace Net::Messages
