#pragma once

#include <any>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Platform {

// Per-engine storage for what the game code treats as "static": one value per type,
// created on first use and destroyed, newest first, with the store.
class StaticStore {
  public:
    StaticStore() = default;
    StaticStore(const StaticStore&) = delete;
    StaticStore& operator=(const StaticStore&) = delete;
    ~StaticStore() { Clear(); }

    template <class T>
    T& Get() {
        auto it = _slots.find(typeid(T));
        if (it == _slots.end()) {
            auto holder = std::make_shared<T>();
            T& ref = *holder;
            _slots.emplace(typeid(T), holder);
            _order.push_back(std::move(holder));
            return ref;
        }
        return *std::static_pointer_cast<T>(it->second);
    }

    template <class T>
    bool Has() const {
        return _slots.count(typeid(T)) != 0;
    }

    void Clear() {
        _slots.clear();
        while (!_order.empty())
            _order.pop_back();
    }

  private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> _slots;
    std::vector<std::shared_ptr<void>> _order;
};

}  // namespace Platform
