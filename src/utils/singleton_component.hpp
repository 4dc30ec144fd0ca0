#pragma once

#include "engine/component.hpp"
#include "utils/singleton_base.hpp"

namespace Utils {

// A scene component that exists once per client: class Sprites : public
// SingletonComponent<Sprites>.
template <class T>
using SingletonComponent = SingletonBase<T, Platform::Component>;

}  // namespace Utils
