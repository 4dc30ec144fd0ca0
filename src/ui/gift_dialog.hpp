#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/object.hpp"
#include "utils/singleton_component.hpp"

namespace Platform {
class Button;
class GameObject;
class Toggle;
}  // namespace Platform

namespace Core {
class Player;
}

namespace UI {

// Picks up to three gifts for another player's seat. Sending writes the seat's
// "player{s}-Gifts" (replacing what it had) and tells the recipient's client alone, which shows
// a notice naming the sender. The component lives on the dialog's panel, which is inactive while
// the dialog is closed; Player::GiftOther reaches it through the hook InstallHook sets.
class GiftDialog : public Utils::SingletonComponent<GiftDialog>, public Platform::FrameHandler {
  public:
    static constexpr std::size_t MaxGifts = 3;
    // The child of a gift toggle that shows the gift's picture.
    static constexpr const char* GiftImageName = "GiftImage";

    // Scene references. ToggleTemplate's object is made from a template, so that it can be
    // copied; it stays inactive. Each copy is named after its gift.
    Platform::Toggle* ToggleTemplate = nullptr;
    Platform::GameObject* TogglesParent = nullptr;
    Platform::Button* ConfirmButton = nullptr;
    Platform::Button* CancelButton = nullptr;

    // The dialog of this client if it has one, without making it (it may be inactive).
    static GiftDialog* Existing();
    // Makes a seat's gift button open this client's dialog.
    static void InstallHook();
    // Closes the dialog if it is open (the room screen closing).
    static void HideIfShown();

    // Remembers the recipient and opens the dialog on top of the screen.
    void Show(Core::Player& player);
    void Hide();
    bool IsShown() const;
    Core::Player* Recipient() const { return _player.Get(); }

    void OnConfirmClick();
    void OnCancelClick();
    void OnToggleValueChanged(Platform::Toggle* toggleChanged, bool isOn);

    // The gift names of the toggles, in display order.
    std::vector<std::string> GiftNames() const;
    // The toggles that are on, by gift name, in the order they were turned on.
    std::vector<std::string> ChosenGifts() const;
    Platform::Toggle* ToggleOf(std::string_view giftName) const;

  protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;
    void OnDeactivate() override;

  private:
    struct Entry {
        Platform::Ref<Platform::Toggle> toggle;
        std::string name;
    };

    void BuildToggles();
    void SetFreeTogglesUsable(bool usable);
    const Entry* EntryOf(const Platform::Toggle* toggle) const;

    std::vector<Entry> _toggles;
    std::vector<Platform::Ref<Platform::Toggle>> _activeToggles;
    Platform::Ref<Core::Player> _player;
};

}  // namespace UI
