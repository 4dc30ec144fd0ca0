#pragma once

#include "net/callback_component.hpp"
#include "utils/singleton_base.hpp"

namespace Utils {

// A one-instance component that also hears the room service's notifications:
// class Lobby : public SingletonNetComponent<Lobby>. Overrides of OnActivate, OnDeactivate and
// OnDestroyed call the base first, as for any callback component.
template <class T>
using SingletonNetComponent = SingletonBase<T, Net::CallbackComponent>;

}  // namespace Utils
