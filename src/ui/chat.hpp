#pragma once

#include <string>
#include <vector>

#include "engine/object.hpp"
#include "engine/ui/sprite.hpp"
#include "net/member.hpp"
#include "utils/singleton_net_component.hpp"

namespace Platform {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class InputField;
class Text;
class Toggle;
}  // namespace Platform

namespace UI {

// The room's chat panel: every message goes to all members, the sender included, and shows as
// "name: text". The panel opens and closes with ChatToggle (kept outside the panel's group
// control, so that it stays usable while the panel is hidden); a message that arrives while the
// panel is closed puts the unread mark on the toggle's icon. No chat offline, no history.
class Chat : public Utils::SingletonNetComponent<Chat> {
  public:
    static constexpr const char* ReceiveMessageMethod = "ReceiveMessage";
    static constexpr int MessageCharacterLimit = 200;

    // Scene references.
    Platform::Toggle* ChatToggle = nullptr;
    Platform::Image* ChatImage = nullptr;
    Platform::SpriteRef ChatUnreadSprite;
    Platform::SpriteRef ChatDefaultSprite;
    Platform::Button* SendButton = nullptr;
    Platform::InputField* MessageInputField = nullptr;
    Platform::GameObject* MessagesParent = nullptr;
    // One message label, made from a template (so that it can be copied), kept inactive.
    Platform::Text* MessageTemplate = nullptr;

    // The chat of this client if it has one, without making it (the panel may be inactive).
    static Chat* Existing();

    // Sends the text of MessageInputField to everyone; nothing for an empty field.
    void Send();
    // A message as received; shown only when `sender` is the seated name of `caller`.
    void ReceiveMessage(const std::string& message, const std::string& sender,
                        const Net::Member& caller);
    void OnChatToggleChanged(bool isOn);

    bool IsOpen() const;
    // The shown messages, oldest first.
    std::vector<std::string> Messages() const;

    void OnRemoteCall(const Net::RemoteCall& call) override;

  protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

  private:
    Platform::Ref<Platform::CanvasGroup> _canvasGroup;
};

}  // namespace UI
