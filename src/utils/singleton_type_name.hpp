#pragma once

#include <string>
#include <typeinfo>

namespace Utils {

// The unqualified readable name of a type ("Sprites" for Core::Sprites), for object names and
// log lines.
std::string SingletonTypeName(const std::type_info& type);

}  // namespace Utils
