/*
 * Opens a single software-rendered window on first use and turns the current engine's canvases
 * into a PNG with a list of its draw calls beside it. A setup failure is kept as text in _problem,
 * so a test must ask Problem() first and call Take only when it is empty; otherwise the window or
 * the renderer may be null.
 */
#include "programs/window_camera.hpp"

#include <cstdlib>
#include <exception>

#include "platform/sdl/asset_loader.hpp"
#include "platform/sdl/draw_report.hpp"
#include "platform/sdl/screenshot.hpp"
#include "platform/sdl/sprite_source.hpp"
#include "platform/sdl/ui_renderer.hpp"
#include "platform/sdl/window.hpp"
#include "programs/cardroom_run.hpp"

namespace CardroomTest {

Camera& Camera::Get() {
    static Camera camera;
    return camera;
}

Camera::Camera() {
    if (std::string why = WindowMissing(); !why.empty()) {
        _problem = why;
        return;
    }
    // SDL reads both variables when it starts up, so they must be set before the window is made.
    // The dummy driver needs no sound device.
    setenv("DISPLAY", Display().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    try {
        Platform::Sdl::WindowOptions options;
        options.software = true;
        options.vsync = false;
        _window = std::make_unique<Platform::Sdl::Window>(options);
        _renderer = std::make_unique<Platform::Sdl::UiRenderer>(_window->Renderer());
        // The pictures the scenes know only by name, as the program finds them.
        for (const Platform::SpriteRef& picture : Platform::Sdl::AssetLoader().Load().controls)
            if (const auto* source = Platform::Sdl::SpriteSource::Of(*picture))
                _renderer->Textures().AddName(picture->name, source->file);
    } catch (const std::exception& e) {
        _problem = e.what();
    }
}

// Defined here because the header only forward-declares the window and the renderer, and
// unique_ptr needs the full types to delete them.
Camera::~Camera() = default;

Screen Camera::Take(const std::string& name) {
    const auto png = FreshDirectory(name) / "shot.png";
    _window->UpdateDisplaySize();
    // The report has to be requested before Record, whose draw calls it covers.
    _renderer->ReportNextRecord();
    _renderer->Record();
    _renderer->Submit();
    Platform::Sdl::Screenshot::Save(_window->Renderer(), png);
    Platform::Sdl::WriteDrawReport(png.string() + ".draws.jsonl", _renderer->TakeReport());
    return Screen(png);
}

}  // namespace CardroomTest

// X11, fontconfig and the sound libraries keep caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libX11\nleak:libfontconfig\nleak:libdbus\nleak:libasound\nleak:libSDL2\n"
           "leak:libxcb\nleak:libfreetype\nleak:libpulse\n";
}
