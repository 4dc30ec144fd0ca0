#include "platform/sdl/sdl_library.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/display_unavailable.hpp"

namespace Platform::Sdl {

namespace {

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

void StartImaging() {
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("font renderer: ") + TTF_GetError());
}

void StopImaging() {
    TTF_Quit();
}

}  // namespace

bool SdlLibrary::DisplayNamed() {
    return Named("DISPLAY") || Named("WAYLAND_DISPLAY");
}

SdlLibrary::SdlLibrary() {
    // SDL's offscreen and dummy drivers need no display; a named driver is the user's choice.
    if (!DisplayNamed() && !Named("SDL_VIDEODRIVER"))
        throw DisplayUnavailable("neither DISPLAY nor WAYLAND_DISPLAY is set");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw DisplayUnavailable(std::string("video: ") + SDL_GetError());
    try {
        StartImaging();
    } catch (...) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw;
    }
}

SdlLibrary::~SdlLibrary() {
    StopImaging();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    QuitWhenUnused();
}

void SdlLibrary::QuitWhenUnused() {
    // SDL_Quit also closes what no subsystem owns (its session bus connection).
    if (SDL_WasInit(0) == 0)
        SDL_Quit();
}

SdlImaging::SdlImaging() {
    StartImaging();
}

SdlImaging::~SdlImaging() {
    StopImaging();
}

}  // namespace Platform::Sdl
