#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Platform {

// Readable name of a dynamic type, for log lines.
std::string TypeName(const std::type_info& type);

// Logs an escaped exception at error level as "[Exception] <where>: <message>".
void LogException(std::string_view where, std::exception_ptr error);

// Runs f; an exception escaping it is logged and ends only this call. Returns whether f finished.
// where is a text, or a callable making one (only called when something was thrown).
template <class W, class F>
bool Guarded(W&& where, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        if constexpr (std::is_invocable_v<W&>) {
            LogException(where(), std::current_exception());
        } else {
            LogException(where, std::current_exception());
        }
        return false;
    }
}

}  // namespace Platform
