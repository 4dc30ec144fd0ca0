/*
 * Turns a type into a readable name and a captured exception into one error log line.
 */
#include "engine/guard.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/log.hpp"

namespace Platform {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter; when it fails,
    // the mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void LogException(std::string_view where, std::exception_ptr error) {
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown exception";
    }
    Log::Error("[Exception] " + std::string(where) + ": " + message);
}

}  // namespace Platform
