/*
 * Drives one headless client frame by frame for the dialog tests. SetUp builds the canvas and
 * registers the templates, then runs a frame before the test body starts. The input helpers inject
 * an event and run a frame, so a test can check the outcome as soon as they return.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/headless_driver.hpp"
#include "engine/input/input.hpp"
#include "engine/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "ui/dialogs/register_dialog_templates.hpp"

namespace DialogTesting {

// One client on virtual time with a 1280 x 720 root canvas (canvas units are screen pixels) and
// the dialog resources registered.
class Screen : public ::testing::Test {
  protected:
    Platform::Engine engine;
    // Declared after the engine it refers to, so it is destroyed before it; the same holds for the
    // driver.
    Platform::EngineScope scope{engine};
    Platform::HeadlessDriver driver{engine};
    Platform::GameObject* canvas = nullptr;

    void SetUp() override {
        engine.LogSink().SetEcho(false);
        engine.LogSink().Capture(true);
        canvas = Platform::GameObject::Create("Canvas");
        canvas->AddComponent<Platform::Canvas>();
        canvas->AddComponent<Platform::CanvasScaler>();
        UI::RegisterDialogTemplates();
        driver.RunFrames(1);
    }
    // Runs before the members are destroyed, so objects are torn down while the engine and its
    // scope still exist.
    void TearDown() override { engine.GetScene().DestroyAll(); }

    void Frames(int n = 1) { driver.RunFrames(n); }
    void Escape() {
        // Press and release go in before the same frame, so each call is one complete key press.
        Platform::Input::InjectKeyDown(Platform::Key::Escape);
        Platform::Input::InjectKeyUp(Platform::Key::Escape);
        Frames();
    }
    void Click(Platform::Component* target) {
        // The world position serves directly as the click point because canvas units are screen
        // pixels.
        Platform::Vec3 at = target->Owner().Transform().WorldPosition();
        Platform::Input::InjectClick(at.x, at.y);
        Frames();
    }
};

}  // namespace DialogTesting
