#pragma once

#include <map>
#include <string>

#include "engine/template.hpp"

namespace Platform {

// The current engine's named templates ("AlertDialog", "Card", ...).
class Templates {
  public:
    // Replaces an earlier factory of the same name.
    static void Register(const std::string& name, Template::Factory factory);
    static bool Has(const std::string& name);
    // Null, with a logged error, when no template has this name.
    static GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);
    static void Unregister(const std::string& name);

    // Per-engine storage, kept in the engine's statics.
    struct Registry {
        std::map<std::string, Template::Factory, std::less<>> factories;
    };

  private:
    static Registry& Current();
};

}  // namespace Platform
