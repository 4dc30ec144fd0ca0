/*
 * Builds an interstitial from the ad unit and test device held in the engine's settings, each with
 * a default, starts its load and hands it over without waiting for the load.
 */
#include "services/ads.hpp"

#include "engine/engine.hpp"
#include "engine/settings_store.hpp"

namespace Services {

std::unique_ptr<Ads::Ad> Ads::RequestInterstitial() {
    auto& settings = Platform::Engine::Current().Settings();
    auto interstitial =
        std::make_unique<LocalInterstitial>(settings.GetString(PrefsAdUnitId, DefaultAdUnitId));
    AdRequest request;
    request.testDevices = {AdRequest::Simulator,
                           settings.GetString(PrefsTestDeviceId, DefaultTestDeviceId)};
    interstitial->LoadAd(std::move(request));
    return std::make_unique<Ad>(std::move(interstitial));
}

}  // namespace Services
