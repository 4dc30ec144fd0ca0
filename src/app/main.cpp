#include <cstdio>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/headless_driver.hpp"
#include "engine/scene.hpp"

int main() {
    Platform::Engine engine;
    Platform::HeadlessDriver driver(engine);
    {
        Platform::EngineScope scope(engine);
        Platform::GameObject::Create("Canvas")->Transform().SetSizeDelta(
            Platform::Scene::kReferenceCanvasSize);
    }
    driver.RunFrames(3);
    std::printf(
        "cardroom: ran %lld headless engine frames; the lobby, the tables and the window are not "
        "built yet.\n",
        engine.GetClock().FrameCount());
    return 0;
}
