/*
 * Builds object trees from templates. A factory held directly wins; otherwise the name is looked
 * up in the current engine's registry on each call, so a later registration under that name takes
 * effect.
 */
#include "engine/template.hpp"

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/guard.hpp"
#include "engine/log.hpp"
#include "engine/templates.hpp"

namespace Platform {

Template::Template(Factory factory, std::string name)
    : _factory(std::move(factory)), _name(std::move(name)) {}

Template Template::Named(std::string name) {
    return Template({}, std::move(name));
}

GameObject* Template::Instantiate(GameObject* parent) const {
    // A copy, so the factory can run to its end even if it replaces or erases its own registry
    // entry.
    Factory factory = _factory;
    if (!factory && !_name.empty()) {
        auto& factories = Engine::Current().Statics<Templates::Registry>().factories;
        auto it = factories.find(_name);
        if (it != factories.end())
            factory = it->second;
    }
    if (!factory) {
        Log::Error(_name.empty() ? std::string("cannot instantiate an empty template")
                                 : "no template named \"" + _name + "\"");
        return nullptr;
    }
    GameObject* made = nullptr;
    Guarded("template \"" + _name + "\"", [&] { made = factory(parent); });
    // A factory that fails leaves made null, so there may be no object to mark.
    if (made)
        made->SetSourceTemplate(*this);
    return made;
}

}  // namespace Platform
