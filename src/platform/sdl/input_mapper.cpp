/*
 * Translates one SDL event at a time into calls on the engine's Input. Mouse positions arrive in
 * window points and finger positions as fractions of the window; both become pixels with y
 * pointing up, using the sizes given to SetGeometry, which must therefore be kept current when the
 * window changes. The one piece of state carried between events is the finger that drives the
 * pointer, held from its press to its release.
 */
#include "platform/sdl/input_mapper.hpp"

#include <SDL.h>

#include "engine/input/input.hpp"

namespace Platform::Sdl {

std::optional<Key> InputMapper::MapKey(int sdlKeycode) {
    switch (sdlKeycode) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        default:
            return std::nullopt;
    }
}

// SDL counts y down from the top, the engine up from the bottom. With 2560x1440 pixels and 2
// pixels per point, the point (100, 20) becomes (200, 1440 - 40) = (200, 1400).
Vec2 InputMapper::FromPoints(float x, float y) const {
    return {x * _scale.x, _pixels.y - y * _scale.y};
}

bool InputMapper::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events too; their mouse copies would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            Vec2 p =
                FromPoints(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN)
                Input::InjectPointerDown(p.x, p.y);
            else
                Input::InjectPointerUp(p.x, p.y);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                return false;
            Vec2 p =
                FromPoints(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            Input::InjectPointerMove(p.x, p.y);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            float dx = event.wheel.preciseX, dy = event.wheel.preciseY;
            // A flipped wheel reports both axes with the opposite sign; negating them gives the
            // engine one convention.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                dx = -dx;
                dy = -dy;
            }
            Input::InjectWheel(dx, dy);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            long long finger = static_cast<long long>(event.tfinger.fingerId);
            // Only a press can claim the pointer. With no finger claimed, the comparison below is
            // unequal for any id, so stray moves and releases are ignored.
            if (event.type == SDL_FINGERDOWN && !_finger)
                _finger = finger;
            if (_finger != finger)
                return false;  // a second finger: the pointer follows the first only
            // Finger positions are fractions of the window.
            float x = event.tfinger.x * _pixels.x;
            // At 720 pixels high, a touch a quarter of the way down gives (1 - 0.25) * 720 = 540.
            float y = (1 - event.tfinger.y) * _pixels.y;
            if (event.type == SDL_FINGERDOWN) {
                Input::InjectPointerDown(x, y);
            } else if (event.type == SDL_FINGERMOTION) {
                Input::InjectPointerMove(x, y);
            } else {
                Input::InjectPointerUp(x, y);
                // Released only after the pointer went up, so that the next finger to press can
                // take over.
                _finger.reset();
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            std::optional<Key> key = MapKey(event.key.keysym.sym);
            if (!key)
                return false;
            // Repeats of a held key are not injected, yet they still count as handled. Typed
            // characters come separately, through SDL_TEXTINPUT.
            if (event.type == SDL_KEYUP)
                Input::InjectKeyUp(*key);
            else if (event.key.repeat == 0)
                Input::InjectKeyDown(*key);
            return true;
        }
        case SDL_TEXTINPUT:
            Input::InjectText(event.text.text);
            return true;
        default:
            return false;
    }
}

}  // namespace Platform::Sdl
