#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "platform/sdl/display_unavailable.hpp"
#include "platform/sdl/ui_renderer.hpp"
#include "platform/sdl/window.hpp"
#include "platform/virtual_display.hpp"

namespace Platform::Testing {

// A 1280 x 720 window (software renderer, so pixels are exact) over one engine with a root
// canvas of the same size: canvas units, world units and screen pixels coincide, y up.
class WindowScene : public ::testing::Test {
  protected:
    Engine engine;
    EngineScope scope{engine};
    std::unique_ptr<Sdl::Window> window;
    std::unique_ptr<Sdl::UiRenderer> renderer;
    GameObject* canvas = nullptr;

    void SetUp() override {
        if (!VirtualDisplay::Problem().empty())
            GTEST_SKIP() << "SDL cannot open a window: " << VirtualDisplay::Problem();
        try {
            Sdl::WindowOptions options;
            options.software = true;
            options.vsync = false;
            window = std::make_unique<Sdl::Window>(options);
        } catch (const Sdl::DisplayUnavailable& e) {
            GTEST_SKIP() << "SDL cannot initialise: " << e.what();
        }
        SettleWindow();
        renderer = std::make_unique<Sdl::UiRenderer>(window->Renderer());
        window->UpdateDisplaySize();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
    }

    void TearDown() override {
        engine.GetScene().DestroyAll();
        renderer.reset();
        window.reset();
    }

    void Frame() { engine.RunFrame(1.0f / 60); }

    // A new window gets the display server's own events (exposure, focus, the pointer
    // entering); let them arrive and drop them, so that a test sees only the events it pushes.
    static void SettleWindow() {
        SDL_Event event;
        for (int i = 0; i < 20 && SDL_WaitEventTimeout(&event, 100) != 0; ++i) {
        }
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // A w x h rectangle centred on a screen point (y up).
    GameObject* Box(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size) {
        GameObject* o = GameObject::Create(name, parent ? parent : canvas);
        o->Transform().SetSizeDelta(size);
        o->Transform().SetWorldPosition({centre.x, centre.y, 0});
        return o;
    }
    Image* Flat(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size, Color c) {
        auto* image = Box(name, parent, centre, size)->AddComponent<Image>();
        image->SetColor(c);
        return image;
    }
};

// Pixels of a drawn frame, addressed like the engine's screen: origin lower left, y up.
class Pixels {
  public:
    explicit Pixels(SDL_Surface* surface) : _surface(surface) {}
    ~Pixels() { SDL_FreeSurface(_surface); }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    SDL_Color At(int x, int y) const {
        int row = _surface->h - 1 - y;
        auto* line = static_cast<const Uint8*>(_surface->pixels) + row * _surface->pitch;
        Uint32 value = reinterpret_cast<const Uint32*>(line)[x];
        SDL_Color c;
        SDL_GetRGBA(value, _surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // How many pixels of the w x h area with lower-left corner (x, y) match.
    template <class Match>
    int Count(int x, int y, int w, int h, Match match) const {
        int n = 0;
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i)
                n += match(At(i, j)) ? 1 : 0;
        }
        return n;
    }
    int Width() const { return _surface->w; }
    int Height() const { return _surface->h; }

  private:
    SDL_Surface* _surface;
};

inline bool Near(SDL_Color c, int r, int g, int b, int tolerance = 6) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
}

}  // namespace Platform::Testing
