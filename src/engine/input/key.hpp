#pragma once

namespace Platform {

// Keys the program reacts to. Escape is also the device's Back key.
enum class Key {
    Escape,
    Enter,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
};

}  // namespace Platform
