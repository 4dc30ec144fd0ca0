// cardroom-viewer: shows the installed art, a timer ring and some text in a window, to check the
// art pipeline and the renderer by eye.
//   cardroom-viewer [--screenshot FILE] [--after SECONDS]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/routine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "platform/sdl/asset_loader.hpp"
#include "platform/sdl/display_unavailable.hpp"
#include "platform/sdl/mixer_audio_backend.hpp"
#include "platform/sdl/ui_renderer.hpp"
#include "platform/sdl/window.hpp"
#include "platform/sdl/window_loop.hpp"

using namespace Platform;

namespace {

// Anchors and pivot all sit at the parent's top left corner, so `position` counts right and down
// from there. Engine y grows upwards, hence the minus: the ring's {10, 350} becomes an anchored
// position of (10, -350).
GameObject* Place(GameObject* parent, const std::string& name, Vec2 position, Vec2 size) {
    GameObject* object = GameObject::Create(name, parent);
    object->Transform().SetAnchorMin({0, 1});
    object->Transform().SetAnchorMax({0, 1});
    object->Transform().SetPivot({0, 1});
    object->Transform().SetAnchoredPosition({position.x, -position.y});
    object->Transform().SetSizeDelta(size);
    return object;
}

void Row(GameObject* canvas, const std::vector<SpriteRef>& sprites, float y, Vec2 size,
         std::size_t count) {
    for (std::size_t i = 0; i < sprites.size() && i < count; ++i) {
        // A gap of 4 units separates neighbours: with a width of 60 the third sprite (i = 2)
        // starts at 10 + 2 * 64 = 138.
        auto* image =
            Place(canvas, sprites[i]->name, {10 + static_cast<float>(i) * (size.x + 4), y}, size)
                ->AddComponent<Image>();
        image->SetSprite(sprites[i]);
        image->SetPreserveAspect(true);
    }
}

}  // namespace

// Arguments it does not know are skipped, as is an option standing last with no value. Returns 2
// when the display is unavailable and 0 once the loop has ended.
int main(int argc, char** argv) {
    std::string screenshot;
    double after = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
            screenshot = argv[++i];
        else if (std::strcmp(argv[i], "--after") == 0 && i + 1 < argc)
            after = std::atof(argv[++i]);
    }

    Engine engine;
    try {
        // Locals are destroyed in reverse order, so the loop and the UI renderer go before the
        // window they were given.
        Sdl::Window window;
        Sdl::UiRenderer renderer(window.Renderer());
        renderer.SetClearColor({0.05f, 0.3f, 0.15f, 1});
        Sdl::WindowLoop loop(engine, window, renderer);
        EngineScope scope(engine);
        Sdl::AssetSet assets = Sdl::AssetLoader().Load();
        Audio::SetBackend(Sdl::MixerAudioBackend::Open(assets.soundDirectory));

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
        Row(canvas, assets.cards, 10, {60, 82}, 20);
        // The cards the first row left out. With 52 cards that is 32, and the back makes 33, the
        // row's limit.
        std::vector<SpriteRef> rest(assets.cards.begin() + 20, assets.cards.end());
        rest.push_back(assets.cardBack);
        Row(canvas, rest, 100, {36, 49}, 33);
        Row(canvas, assets.countries, 170, {40, 30}, 30);
        Row(canvas, assets.avatars, 220, {48, 48}, 24);
        Row(canvas, assets.gifts, 280, {48, 48}, 24);

        auto* ring = Place(canvas, "Ring", {10, 350}, {120, 120})->AddComponent<Image>();
        ring->SetType(Image::Type::Filled);
        ring->SetColor({1, 0.8f, 0.1f, 1});
        auto* label = Place(canvas, "Label", {150, 350}, {900, 120})->AddComponent<Text>();
        label->SetText("čćžšđ ăâîșț ČĆŽŠĐ ĂÂÎȘȚ — " + std::to_string(assets.countries.size()) +
                       " flags, " + std::to_string(assets.missing.size()) + " missing");
        label->SetFontSize(32);
        label->SetAlignment(Alignment::MiddleLeft);

        // The image comes in as a parameter because a coroutine copies its parameters into its own
        // frame; a capture would live in the lambda, a temporary gone after this statement.
        engine.StartRoutine([](Image* image) -> Routine {
            for (float t = 0;; t += 0.01f) {
                // Falls from full to empty in about 100 frames and starts over: t = 1.25 gives
                // 0.75. The speed follows the frame rate, not the clock.
                image->SetFillAmount(1 - std::fmod(t, 1.0f));
                co_await Wait::NextFrame();
            }
        }(ring));

        // `after` matters only together with a file name.
        if (!screenshot.empty())
            loop.ScreenshotAt(screenshot, after);
        loop.Run();
    } catch (const Sdl::DisplayUnavailable& e) {
        std::fprintf(stderr, "cardroom-viewer: %s\n", e.what());
        return 2;
    }
    return 0;
}
