/*
 * Walks the scene's tree depth first from each root and prints a line for every object it reaches,
 * indented by its depth.
 */
#include "app/scene_dump.hpp"

#include <string>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/ui/text.hpp"

namespace App {

namespace {

void WriteObject(std::ostream& out, const Platform::GameObject& object, int depth) {
    // Stops the walk for the whole branch: a child that is active itself is left out under an
    // inactive parent.
    if (!object.ActiveSelf())
        return;
    // Two spaces a level, so an object two levels below a root (depth 2) is indented by four.
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << object.Name();
    if (const auto* text = object.GetComponent<Platform::Text>(); text && !text->GetText().empty())
        out << " \"" << text->GetText() << '"';
    out << '\n';
    for (const Platform::GameObject* child : object.Children())
        WriteObject(out, *child, depth + 1);
}

}  // namespace

void SceneDump::Write(std::ostream& out) {
    for (const Platform::GameObject* root : Platform::Engine::Current().GetScene().Roots())
        WriteObject(out, *root, 0);
}

}  // namespace App
