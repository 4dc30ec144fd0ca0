#pragma once

#include "utils/singleton_base.hpp"

// The one-instance base for components that also receive the room service's notifications.
// SingletonNetComponentOver<T, Base> works over any callback component base; the usual alias
// appears as soon as the room service's callback component is in the tree.
#if __has_include("net/callback_component.hpp")
#include "net/callback_component.hpp"
#define CARDROOM_HAS_CALLBACK_COMPONENT 1
#endif

namespace Utils {

template <class T, class CallbackBase>
using SingletonNetComponentOver = SingletonBase<T, CallbackBase>;

#ifdef CARDROOM_HAS_CALLBACK_COMPONENT
template <class T>
using SingletonNetComponent = SingletonBase<T, Net::CallbackComponent>;
#endif

}  // namespace Utils
