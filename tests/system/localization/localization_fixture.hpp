/*
 * Gives localization tests a headless client whose start does not depend on the locale of the
 * machine. The locale variables are cleared first, then the engine, its scope and the driver are
 * built, and SetUp adds the canvas. A test may set variables or settings before it first asks for
 * the Translate instance. At the end the scene is destroyed while the engine still lives, and the
 * variables get their old values back.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/headless_driver.hpp"
#include "engine/scene.hpp"
#include "engine/ui/canvas.hpp"

namespace LocalizationTesting {

// Sets the locale variables for one test and puts the old values back afterwards.
class LocaleEnvironment {
  public:
    LocaleEnvironment() {
        for (int i = 0; i < 3; ++i) {
            // The value is copied because the pointer from getenv may not outlive the unsetenv
            // below.
            const char* value = std::getenv(kNames[i]);
            if (value != nullptr)
                _saved[i] = value;
            ::unsetenv(kNames[i]);
        }
    }
    ~LocaleEnvironment() {
        for (int i = 0; i < 3; ++i) {
            if (_saved[i])
                ::setenv(kNames[i], _saved[i]->c_str(), 1);
            else
                ::unsetenv(kNames[i]);
        }
    }
    // Null leaves the variable unset, which differs from setting it to an empty string.
    void Set(const char* name, const char* value) {
        if (value != nullptr)
            ::setenv(name, value, 1);
    }

  private:
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> _saved[3];
};

// One client with a root canvas, its log captured, and no locale in the environment.
class Client : public ::testing::Test {
  protected:
    // Members are built in this order and destroyed in reverse, so locale has to stay first.
    LocaleEnvironment locale;
    Platform::Engine engine;
    Platform::EngineScope scope{engine};
    Platform::HeadlessDriver driver{engine};
    Platform::GameObject* canvas = nullptr;

    void SetUp() override {
        engine.LogSink().SetEcho(false);
        engine.LogSink().Capture(true);
        canvas = Platform::GameObject::Create("Canvas");
        canvas->AddComponent<Platform::Canvas>();
    }
    void TearDown() override { engine.GetScene().DestroyAll(); }

    void Frames(int n = 1) { driver.RunFrames(n); }
};

}  // namespace LocalizationTesting
