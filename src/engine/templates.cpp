/*
 * Keeps named factories in the current engine's statics, so a name registered under one engine is
 * unknown to another.
 */
#include "engine/templates.hpp"

#include "engine/engine.hpp"

namespace Platform {

Templates::Registry& Templates::Current() {
    return Engine::Current().Statics<Registry>();
}

void Templates::Register(const std::string& name, Template::Factory factory) {
    Current().factories[name] = std::move(factory);
}

bool Templates::Has(const std::string& name) {
    return Current().factories.count(name) != 0;
}

// Goes through a named template, so the new object remembers the name and not the factory found
// for it.
GameObject* Templates::Instantiate(const std::string& name, GameObject* parent) {
    return Template::Named(name).Instantiate(parent);
}

void Templates::Unregister(const std::string& name) {
    Current().factories.erase(name);
}

}  // namespace Platform
