#pragma once

#include <functional>
#include <string>

namespace Platform {

class GameObject;

// A factory for a fresh object tree (a prefab). Fields that the game calls templates hold one;
// "copying a template" runs it. A named template looks its factory up in the current engine's
// Templates registry when it is instantiated.
class Template {
  public:
    using Factory = std::function<GameObject*(GameObject* parent)>;

    Template() = default;
    Template(Factory factory, std::string name = {});
    static Template Named(std::string name);

    const std::string& Name() const { return _name; }
    explicit operator bool() const { return static_cast<bool>(_factory) || !_name.empty(); }

    // Builds a new tree under parent (a root when null); the new object remembers this template.
    // Returns null, with a logged error, when the template is empty or its factory fails.
    GameObject* Instantiate(GameObject* parent = nullptr) const;

  private:
    Factory _factory;
    std::string _name;
};

}  // namespace Platform
