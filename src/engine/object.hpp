#pragma once

#include <memory>
#include <stdexcept>

namespace Platform {

// Base of scene objects and components. A destroyed object stays in memory until the end of the
// frame but already counts as nothing: every Ref to it compares equal to nullptr.
class Object {
  public:
    Object() : _alive(std::make_shared<bool>(true)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *_alive = false; }

    bool IsAlive() const { return *_alive; }
    const std::shared_ptr<bool>& AliveFlag() const { return _alive; }

  protected:
    void MarkDestroyed() { *_alive = false; }

  private:
    std::shared_ptr<bool> _alive;
};

// A non-owning reference to an Object that becomes nothing when the object is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _p(p), _alive(p ? p->AliveFlag() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return (_p && *_alive) ? _p : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        if (!p)
            throw std::logic_error("use of a destroyed or missing object");
        return p;
    }
    T& operator*() const { return *operator->(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  private:
    T* _p = nullptr;
    std::shared_ptr<bool> _alive;
};

}  // namespace Platform
