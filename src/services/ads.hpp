#pragma once

#include <memory>
#include <string>

#include "services/local_interstitial.hpp"

namespace Services {

// Interstitial advertisements between games. When to show one is the room's decision.
class Ads {
  public:
    // Settings-store keys of the ad unit and of the development device that gets test ads.
    static constexpr const char* PrefsAdUnitId = "adUnitId";
    static constexpr const char* PrefsTestDeviceId = "adTestDeviceId";
    static constexpr const char* DefaultAdUnitId = "local-interstitial";
    static constexpr const char* DefaultTestDeviceId = "local-test-device";

    class Ad {
      public:
        explicit Ad(std::unique_ptr<LocalInterstitial> ad) : _ad(std::move(ad)) {}

        void Show() { _ad->Show(); }
        void Destroy() { _ad->Destroy(); }
        bool IsLoaded() const { return _ad->IsLoaded(); }

        // The service's advertisement object.
        LocalInterstitial& Interstitial() const { return *_ad; }

      private:
        std::unique_ptr<LocalInterstitial> _ad;
    };

    // Creates an interstitial for the configured ad unit and starts loading it; returns at once.
    static std::unique_ptr<Ad> RequestInterstitial();
};

}  // namespace Services
