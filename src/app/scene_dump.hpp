#pragma once

#include <ostream>

namespace App {

// Writes the current engine's active objects as an indented tree, one object a line, with the
// text a Text component shows in quotes: what a script or a person checks the screen by
// without reading pixels.
class SceneDump {
  public:
    static void Write(std::ostream& out);
};

}  // namespace App
