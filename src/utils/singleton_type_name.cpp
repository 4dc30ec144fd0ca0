/*
 * Shortens a readable type name to its last unqualified part in one left-to-right scan.
 */
#include "utils/singleton_type_name.hpp"

#include "engine/guard.hpp"

namespace Utils {

std::string SingletonTypeName(const std::type_info& type) {
    const std::string full = Platform::TypeName(type);
    // Drop the namespaces: the last "::" outside template arguments.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<')
            ++depth;
        if (c == '>')
            --depth;
        // Core::Box<Net::Room> gives Box<Net::Room>: start becomes 6, and the inner :: is passed
        // over at depth 1.
        if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}

}  // namespace Utils
