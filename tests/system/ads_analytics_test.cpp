/*
 * Runs interstitial ads and analytics logging on a headless engine. The fixture silences and
 * captures the log, and time passes only while Frames steps the engine, so each test sets the
 * stage, requests an ad and then runs just enough frames to reach the state it checks. Loading,
 * showing, clicking and destroying are observed through the ad object and the scene.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/headless_driver.hpp"
#include "engine/input/input.hpp"
#include "engine/log_sink.hpp"
#include "engine/settings_store.hpp"
#include "engine/ui/canvas.hpp"
#include "services/ads.hpp"
#include "services/analytics.hpp"

namespace {

class AdsTest : public ::testing::Test {
  protected:
    AdsTest() : scope(engine) {
        engine.LogSink().SetEcho(false);
        engine.LogSink().Capture(true);
    }
    void Frames(double seconds) {
        const double end = engine.GetClock().Time() + seconds;
        // Whole frames are run, so Frames(0.1) takes three steps of 1/30 s. The tolerance keeps a
        // rounding error from adding another step.
        while (engine.GetClock().Time() < end - 1e-9)
            engine.RunFrame(1.0f / 30);
    }
    // Must be declared before scope, which is built from it and has to be destroyed first.
    Platform::Engine engine;
    Platform::EngineScope scope;
};

TEST_F(AdsTest, RequestUsesSettingsAndRegistersTestDevices) {
    // The settings have to be written before the request, which picks up both values.
    engine.Settings().SetString("adUnitId", "unit-7");
    engine.Settings().SetString("adTestDeviceId", "dev-42");
    auto ad = Services::Ads::RequestInterstitial();
    EXPECT_EQ(ad->Interstitial().AdUnitId(), "unit-7");
    EXPECT_EQ(ad->Interstitial().Request().testDevices,
              (std::vector<std::string>{"SIMULATOR", "dev-42"}));

    engine.Settings().DeleteAll();
    auto plain = Services::Ads::RequestInterstitial();
    EXPECT_EQ(plain->Interstitial().AdUnitId(), Services::Ads::DefaultAdUnitId);
}

TEST_F(AdsTest, LoadsAfterItsDelayAndIsNeverShownBefore) {
    auto ad = Services::Ads::RequestInterstitial();
    EXPECT_FALSE(ad->IsLoaded());
    // Showing too early must be harmless: nothing appears.
    ad->Show();
    EXPECT_FALSE(ad->Interstitial().IsShowing());
    // Half the delay and then a whole one make 1.5 times LoadSeconds, clear of the threshold on
    // both sides.
    Frames(Services::LocalInterstitial::LoadSeconds / 2);
    EXPECT_FALSE(ad->IsLoaded());
    Frames(Services::LocalInterstitial::LoadSeconds);
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(AdsTest, ShownPanelCoversTheScreenUntilClosedByAClick) {
    auto* screen = Platform::GameObject::Create("Room");
    // Gives the ad a competing canvas with a raised order, so being last among the roots proves
    // something.
    screen->AddComponent<Platform::Canvas>()->SetSortingOrder(10);

    auto ad = Services::Ads::RequestInterstitial();
    Frames(Services::LocalInterstitial::LoadSeconds + 0.1);
    ad->Show();
    Platform::GameObject* panel = ad->Interstitial().Panel();
    ASSERT_NE(panel, nullptr);
    auto roots = Platform::Canvas::RootCanvases();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(&roots.back()->Owner(), panel);  // on top

    Frames(5);  // stays while nobody closes it
    ASSERT_TRUE(ad->Interstitial().IsShowing());

    auto* close = panel->FindChild("Close");
    ASSERT_NE(close, nullptr);
    const auto at = close->Transform().LocalToWorld({-36, -36, 0});  // inside, from its corner
    Platform::Input::InjectClick(at.x, at.y);
    // The injected click takes effect while frames run.
    Frames(0.1);
    EXPECT_FALSE(ad->Interstitial().IsShowing());
    EXPECT_EQ(Platform::GameObject::Find("Interstitial"), nullptr);
}

TEST_F(AdsTest, DestroyRemovesThePanelAndStopsLoading) {
    auto pending = Services::Ads::RequestInterstitial();
    pending->Destroy();
    // Twice the delay would be ample for loading had the request not been destroyed.
    Frames(Services::LocalInterstitial::LoadSeconds * 2);
    EXPECT_FALSE(pending->IsLoaded());

    auto shown = Services::Ads::RequestInterstitial();
    Frames(Services::LocalInterstitial::LoadSeconds + 0.1);
    shown->Show();
    shown->Destroy();
    Frames(0.1);
    EXPECT_EQ(Platform::GameObject::Find("Interstitial"), nullptr);
}

TEST_F(AdsTest, AnalyticsLines) {
    auto* analytics = Core::Analytics::Instance();
    ASSERT_NE(analytics, nullptr);
    EXPECT_TRUE(analytics->Owner().ActiveSelf());
    analytics->LogScreen("Lobby");
    // The negative value shows that the separator stays apart from the sign: " - " followed by
    // "-3".
    analytics->LogEvent("Room", "Create", "Sdm", -3);
    const auto lines = engine.LogSink().Lines();
    std::vector<std::string> texts;
    for (const auto& l : lines)
        texts.push_back(l.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "screen Lobby"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "event Room|Create|Sdm - -3"), texts.end());
}

}  // namespace
