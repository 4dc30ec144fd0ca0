#pragma once

#include <memory>
#include <string>

#include "engine/object.hpp"
#include "engine/routine.hpp"
#include "services/ad_request.hpp"

namespace Platform {
class GameObject;
}

namespace Services {

// The local stand-in for an interstitial of an advertising service: it "loads" for a short
// while of engine time and, shown, covers the screen with its own panel until the user closes
// it. Nothing leaves the machine.
class LocalInterstitial {
  public:
    static constexpr double LoadSeconds = 1.0;
    static constexpr int PanelSortingOrder = 30000;  // above every screen and dialog

    explicit LocalInterstitial(std::string adUnitId);
    LocalInterstitial(const LocalInterstitial&) = delete;
    LocalInterstitial& operator=(const LocalInterstitial&) = delete;
    ~LocalInterstitial();

    const std::string& AdUnitId() const { return _adUnitId; }
    const AdRequest& Request() const { return _request; }

    // Starts loading in the current engine; IsLoaded turns true after LoadSeconds.
    void LoadAd(AdRequest request);
    bool IsLoaded() const;
    // Puts the panel on top; does nothing unless loaded. One show per loaded ad.
    void Show();
    bool IsShowing() const;
    // The full-screen panel while it is shown, else null.
    Platform::GameObject* Panel() const;
    // Stops loading and removes the panel.
    void Destroy();

  private:
    struct State {
        bool loaded = false;
        bool destroyed = false;
    };
    // Owns the state, so it is safe if the ad is gone before the wait ends.
    static Platform::Routine FinishLoading(std::shared_ptr<State> state);

    std::string _adUnitId;
    AdRequest _request;
    std::shared_ptr<State> _state = std::make_shared<State>();
    Platform::RoutineHandle _loading;
    Platform::Ref<Platform::GameObject> _panel;
};

}  // namespace Services
