#pragma once

#include <mutex>
#include <string>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "utils/singleton_type_name.hpp"

namespace Utils {

// The one instance of T in the current engine, reached through Instance(). Base is the
// component class T derives from (the plain component, or the room service's callback
// component). Derived classes that override OnDestroyed must call this one.
template <class T, class Base>
class SingletonBase : public Base {
  public:
    // Found in the scene or created on first use; nothing once T has been destroyed at quit.
    static T* Instance() {
        auto& statics = Platform::Engine::Current().template Statics<Statics>();
        if (T* known = statics.instance.Get())
            return known;
        const std::string type = SingletonTypeName(typeid(T));
        if (statics.quitting) {
            Platform::Log::Warning("[Singleton] Instance '" + type +
                                   "' already destroyed on application quit. Won't create again "
                                   "- returning null.");
            return nullptr;
        }
        std::lock_guard lock(statics.lock);
        if (!statics.instance) {
            if (T* found = Platform::GameObject::FindObjectOfType<T>()) {
                statics.instance = found;
                Platform::Log::Debug("[Singleton] Using instance already created: " +
                                     found->Owner().Name());
            } else {
                auto* object = Platform::GameObject::Create("(singleton) " + type);
                object->SetSurvivesScreenChange(true);
                statics.instance = object->template AddComponent<T>();
                Platform::Log::Debug("[Singleton] Created the one instance of " + type + " on '" +
                                     object->Name() + "'.");
            }
        }
        return statics.instance.Get();
    }

    // The instance if this engine has one, never created: remembered once found, so that
    // asking every frame does not search the scene every frame. Its absence is remembered too,
    // until a component is added anywhere.
    static T* Found() {
        Platform::Engine& engine = Platform::Engine::Current();
        auto& statics = engine.template Statics<Statics>();
        if (T* known = statics.instance.Get())
            return known;
        const unsigned long long version = engine.GetScene().ComponentsVersion();
        if (statics.searched && statics.searchedAt == version)
            return nullptr;
        T* found = Platform::GameObject::FindObjectOfType<T>(true);
        if (found != nullptr)
            statics.instance = found;
        statics.searched = true;
        statics.searchedAt = version;
        return found;
    }

  protected:
    void OnDestroyed() override {
        Base::OnDestroyed();
        // Code running during shutdown gets nothing instead of a new instance.
        this->GetEngine().template Statics<Statics>().quitting = true;
    }

  private:
    struct Statics {
        Platform::Ref<T> instance;
        std::recursive_mutex lock;  // an OnCreate may reach Instance() again
        bool quitting = false;
        bool searched = false;
        unsigned long long searchedAt = 0;  // the scene's components version then
    };
};

}  // namespace Utils
