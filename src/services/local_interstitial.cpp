/*
 * Plays the life of a full-screen ad: a load that is nothing but a timed wait, one showing as a
 * panel built from engine objects, and removal. The two flags sit in a state object shared with
 * the waiting routine, which may therefore outlive the ad. Show does nothing until the wait begun
 * by LoadAd has passed. Destruction is final: no later LoadAd can make the ad loaded again.
 */
#include "services/local_interstitial.hpp"

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui/dialogs/hide_object_on_escape.hpp"

namespace Services {

namespace {

Platform::GameObject* MakeChild(const char* name, Platform::GameObject* parent) {
    return Platform::GameObject::Create(name, parent);
}

}  // namespace

Platform::Routine LocalInterstitial::FinishLoading(std::shared_ptr<State> state) {
    co_await Platform::Wait::Seconds(LoadSeconds);
    // The ad may have been destroyed during the wait; a late wake-up must not mark it loaded.
    if (!state->destroyed)
        state->loaded = true;
}

LocalInterstitial::LocalInterstitial(std::string adUnitId) : _adUnitId(std::move(adUnitId)) {}

// Only tells the waiting routine. A panel still on screen is not touched: its close handlers hold
// their own reference to it, not to this object.
LocalInterstitial::~LocalInterstitial() {
    _state->destroyed = true;
}

void LocalInterstitial::LoadAd(AdRequest request) {
    _request = std::move(request);
    _state->loaded = false;
    _loading = Platform::Engine::Current().StartRoutine(FinishLoading(_state));
}

bool LocalInterstitial::IsLoaded() const {
    return _state->loaded && !_state->destroyed;
}

bool LocalInterstitial::IsShowing() const {
    return static_cast<bool>(_panel);
}

Platform::GameObject* LocalInterstitial::Panel() const {
    return _panel.Get();
}

void LocalInterstitial::Show() {
    if (!IsLoaded() || _panel)
        return;
    _state->loaded = false;  // an interstitial is shown once

    auto* root = Platform::GameObject::Create("Interstitial");
    auto* canvas = root->AddComponent<Platform::Canvas>();
    canvas->SetSortingOrder(PanelSortingOrder);
    root->AddComponent<Platform::CanvasScaler>();

    auto* background = MakeChild("Background", root);
    background->Transform().ResetRect();
    background->AddComponent<Platform::Image>()->SetColor({0.08f, 0.1f, 0.14f, 1});

    auto* label = MakeChild("Label", root);
    label->Transform().ResetRect();
    auto* text = label->AddComponent<Platform::Text>();
    text->SetText("Advertisement\n" + _adUnitId);
    text->SetFontSize(40);
    text->SetRaycastTarget(false);

    auto* close = MakeChild("Close", root);
    auto& t = close->Transform();
    // Anchored and pivoted at the top right corner, the button keeps 16 units from both edges at
    // any screen size and covers the units from 16 to 88 off each.
    t.SetAnchorMin({1, 1});
    t.SetAnchorMax({1, 1});
    t.SetPivot({1, 1});
    t.SetAnchoredPosition({-16, -16});
    t.SetSizeDelta({72, 72});
    close->AddComponent<Platform::Image>()->SetColor({0.9f, 0.9f, 0.9f, 1});
    auto* closeLabel = MakeChild("Text", close);
    closeLabel->Transform().ResetRect();
    auto* x = closeLabel->AddComponent<Platform::Text>();
    x->SetText("X");
    x->SetColor({0.1f, 0.1f, 0.1f, 1});
    x->SetRaycastTarget(false);
    auto* button = close->AddComponent<Platform::Button>();
    Platform::Ref<Platform::GameObject> panel(root);
    auto closePanel = [panel] { Platform::GameObject::Destroy(panel.Get()); };
    button->OnClick().Subscribe(closePanel);
    // Escape (Back) closes the advertisement, as its close button does, and nothing behind it.
    root->AddComponent<UI::HideObjectOnEscape>()->OnHide = closePanel;

    _panel = root;
}

void LocalInterstitial::Destroy() {
    _state->destroyed = true;
    _state->loaded = false;
    if (_panel)
        Platform::GameObject::Destroy(_panel.Get());
    _panel = nullptr;
}

}  // namespace Services
