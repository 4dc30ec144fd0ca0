/*
 * Checks that the sound and confirmation settings have defaults, reach the settings store, and are
 * read back by a fresh engine. Each test makes an engine current through a scope and then asks for
 * the shared object, which reads and writes that engine's store. A restart is played by copying
 * the stored values from one engine into a second. The last test covers the integer-backed
 * booleans on their own.
 */
#include "core/shared.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio.hpp"
#include "engine/engine.hpp"
#include "engine/memory_settings_store.hpp"
#include "engine/settings_store.hpp"
#include "extensions/action_extensions.hpp"
#include "utils/prefs_util.hpp"

namespace {

// Owns one engine with log echo off. It is declared before the scope that refers to it, so the
// scope ends first.
struct Client {
    Client() { engine.LogSink().SetEcho(false); }
    Platform::Engine engine;
};

TEST(Shared, FreshInstallDefaultsWithoutWriting) {
    Client client;
    Platform::EngineScope scope(client.engine);
    auto* shared = Core::Shared::Instance();
    EXPECT_TRUE(shared->HasSound());
    EXPECT_FALSE(shared->HasConfirmation());
    // Reading a default must leave the store untouched, so the key is still absent.
    EXPECT_FALSE(client.engine.Settings().HasKey("sound"));
    EXPECT_FALSE(client.engine.Settings().HasKey("confirm"));
}

TEST(Shared, SoundOffIsStoredMutesAndSurvivesARestart) {
    Platform::MemorySettingsStore::Values saved;
    {
        Client first;
        Platform::EngineScope scope(first.engine);
        auto* shared = Core::Shared::Instance();
        shared->SetHasSound(false);
        shared->SetHasConfirmation(true);
        EXPECT_FALSE(shared->HasSound());
        // The fallback of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(first.engine.Settings().GetInt("sound", -1), 0);
        EXPECT_EQ(first.engine.Settings().GetInt("confirm", -1), 1);
        EXPECT_FLOAT_EQ(Platform::Audio::GlobalVolume(), 0);
        // The values are copied out here because the first engine and its store end with this
        // block.
        saved = dynamic_cast<Platform::MemorySettingsStore&>(first.engine.Settings()).All();
    }
    Client second;
    auto store = std::make_unique<Platform::MemorySettingsStore>();
    for (const auto& [key, value] : saved) {
        // Only integers are carried over, which is enough because both settings are stored as 0 or
        // 1.
        if (auto* i = std::get_if<int>(&value))
            store->SetInt(key, *i);
    }
    // The filled store goes in before the first read; a value read earlier would stay cached.
    second.engine.SetSettings(std::move(store));
    Platform::EngineScope scope(second.engine);
    EXPECT_FALSE(Core::Shared::Instance()->HasSound());
    EXPECT_TRUE(Core::Shared::Instance()->HasConfirmation());

    Core::Shared::Instance()->SetHasSound(true);
    EXPECT_FLOAT_EQ(Platform::Audio::GlobalVolume(), 1);
}

TEST(Shared, ValueIsCachedAfterFirstRead) {
    Client client;
    Platform::EngineScope scope(client.engine);
    auto* shared = Core::Shared::Instance();
    EXPECT_FALSE(shared->HasConfirmation());
    client.engine.Settings().SetInt("confirm", 1);  // changed behind its back
    // The first read cached false, so a direct write to the store does not show.
    EXPECT_FALSE(shared->HasConfirmation());
}

TEST(PrefsUtil, AnyNonZeroIsTrue) {
    Client client;
    Platform::EngineScope scope(client.engine);
    auto& settings = client.engine.Settings();
    EXPECT_TRUE(Utils::PrefsUtil::GetBoolean("k", true));
    EXPECT_FALSE(Utils::PrefsUtil::GetBoolean("k", false));
    settings.SetInt("k", 7);
    EXPECT_TRUE(Utils::PrefsUtil::GetBoolean("k", false));
    Utils::PrefsUtil::SetBoolean("k", false);
    // False is written as 0 rather than by removing the key, so it wins over a default of true on
    // the next line.
    EXPECT_EQ(settings.GetInt("k", -1), 0);
    EXPECT_FALSE(Utils::PrefsUtil::GetBoolean("k", true));
}

}  // namespace
