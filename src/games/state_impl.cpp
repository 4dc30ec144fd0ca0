/*
 * Names a state by its dynamic type, so a derived state needs no override.
 */
#include "games/state_impl.hpp"

#include <typeinfo>

#include "utils/singleton_type_name.hpp"

namespace Games {

std::string StateImpl::TypeName() const {
    return Utils::SingletonTypeName(typeid(*this));
}

}  // namespace Games
