/*
 * Base fixture that drives the user interface through injected input. A test class derives from
 * Screen, builds its dialog on the canvas and then acts through the input helpers, which inject an
 * event and run a frame, so its effect can be checked as soon as they return. SetUp must have run
 * first, because the canvas and sprites pointers are null until then.
 */
#pragma once

// One client on virtual time with a 1280 x 720 root canvas and the picture registry filled with
// a few avatars and flags, for the settings dialog and the pickers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/sprites.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/headless_driver.hpp"
#include "engine/input/input.hpp"
#include "engine/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"

namespace PickerTesting {

// Each call makes a new object, so a test that compares pointers must fetch the picture from the
// registry instead of naming it again.
inline Platform::SpriteRef Named(const std::string& name) {
    return std::make_shared<Platform::Sprite>(Platform::Sprite{name, {}, {}});
}

class Screen : public ::testing::Test {
  protected:
    Platform::Engine engine;
    Platform::EngineScope scope{engine};
    Platform::HeadlessDriver driver{engine};
    Platform::GameObject* canvas = nullptr;
    Core::Sprites* sprites = nullptr;

    void SetUp() override {
        engine.LogSink().SetEcho(false);
        engine.LogSink().Capture(true);
        canvas = Platform::GameObject::Create("Canvas");
        canvas->AddComponent<Platform::Canvas>();
        canvas->AddComponent<Platform::CanvasScaler>();
        canvas->Transform().SetSizeDelta(Platform::Scene::kReferenceCanvasSize);
        sprites = Core::Sprites::Instance();
        for (const char* avatar : {"bear", "cat", "fox", "owl", "panda"})
            sprites->Avatars.push_back(Named(avatar));
        // FilterCasesIncludingLettersBeyondAscii repeats this list in the same order, so a change
        // here has to be made there too.
        for (const char* country :
             {"Brazil", "Côte d'Ivoire", "Iceland", "Isle of Man", "Marshall Islands", "Slovakia",
              "Slovenia", "Solomon Islands", "Åland Islands"})
            sprites->Countries.push_back(Named(country));
        sprites->BuildLookups();
        Frames();
    }
    void TearDown() override { engine.GetScene().DestroyAll(); }

    void Frames(int n = 1) { driver.RunFrames(n); }

    // A tap on the middle of an object, as the window would deliver it, and one frame.
    void Tap(Platform::Component* target) {
        // A fatal assertion leaves only this function: the test is marked as failed but goes on
        // after the call.
        ASSERT_NE(target, nullptr);
        const auto& transform = target->Owner().Transform();
        const auto rect = transform.LocalRect();
        // The rect need not start at zero, so the middle is its origin plus half its size: from x
        // = -50 with a width of 100 it is 0.
        const auto at =
            transform.LocalToWorld({rect.x + rect.width / 2, rect.y + rect.height / 2, 0});
        Platform::Input::InjectClick(at.x, at.y);
        Frames();
    }
    void Type(const std::string& text) {
        Platform::Input::InjectText(text);
        Frames();
    }
    void Escape() {
        Platform::Input::InjectKeyDown(Platform::Key::Escape);
        // Released within the same frame, so the key does not stay held for later steps.
        Platform::Input::InjectKeyUp(Platform::Key::Escape);
        Frames();
    }
};

}  // namespace PickerTesting
