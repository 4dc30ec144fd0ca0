#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/key.hpp"
#include "engine/math.hpp"

namespace App {

// A script of pointer and key events for the program (cardroom --script FILE), one command a
// line; '#' starts a comment. Points are pixels of the drawn picture (a screenshot's pixels),
// origin upper left, or "@Name": the centre of the active object of that name.
//
//   at SECONDS [COMMAND]     wait until the engine clock reads SECONDS
//   wait SECONDS             wait this long after the line before
//   until @Name SECONDS      wait until an active object of that name is there, at most SECONDS
//   click POINT
//   drag POINT POINT
//   wheel POINT NOTCHES      the wheel turned over the point; positive away from the user
//   key NAME                 Escape, Enter, Backspace, Delete, Tab, Space, Left, Right, Up,
//                            Down, Home, End
//   text WORDS               typed into the focused field as written
//   screenshot FILE          the window's picture as PNG (logged and skipped when headless)
//   dump FILE                the active objects as a tree with their texts
//   quit
class InputScript {
  public:
    struct Point {
        Platform::Vec2 at{0, 0};
        std::string object;  // when set, the object's centre instead
    };

    struct Command {
        enum class Kind { At, Wait, Until, Click, Drag, Wheel, Key, Text, Screenshot, Dump, Quit };
        Kind kind = Kind::Quit;
        double seconds = 0;  // At, Wait, Until; the notches of Wheel
        Point from;          // Click, Drag, Wheel, Until
        Point to;            // Drag
        Platform::Key key = Platform::Key::Escape;
        std::string text;  // Text; the file of Screenshot and Dump
        int line = 0;
    };

    std::vector<Command> commands;

    // Nothing (and error = "FILE:LINE: why") when a line is not understood.
    static std::optional<InputScript> Parse(const std::string& text, const std::string& source,
                                            std::string& error);
    static std::optional<InputScript> Load(const std::string& file, std::string& error);

    static std::optional<Platform::Key> KeyFromName(const std::string& name);
};

}  // namespace App
