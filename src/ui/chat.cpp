/*
 * Runs the chat panel on top of room-wide remote calls. Send passes the text and the player's name
 * to all members and adds nothing to the panel itself; a line appears only when the call arrives
 * in OnRemoteCall, which checks its shape, and ReceiveMessage, which checks the name against the
 * caller's seat. The toggle shows and hides the panel through its canvas group, and IsOpen reads
 * the state back from that group's alpha.
 */
#include "ui/chat.hpp"

#include <cmath>

#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "ui/chat_sender.hpp"

namespace UI {

Chat* Chat::Existing() {
    return Platform::GameObject::FindObjectOfType<Chat>(true);
}

void Chat::OnCreate() {
    _canvasGroup = Owner().GetComponent<Platform::CanvasGroup>();
    if (ChatToggle != nullptr)
        ChatToggle->OnValueChanged().Subscribe([this](bool isOn) { OnChatToggleChanged(isOn); });
    if (SendButton != nullptr)
        SendButton->OnClick().Subscribe([this] { Send(); });
    // A limit of 0 counts as unset and becomes 200; a limit given in the scene, say 50, is kept.
    if (MessageInputField != nullptr && MessageInputField->CharacterLimit() == 0)
        MessageInputField->SetCharacterLimit(MessageCharacterLimit);
    // The template lies ready for copying and must not show as a message itself.
    if (MessageTemplate != nullptr)
        MessageTemplate->Owner().SetActive(false);
}

void Chat::OnActivate() {
    Net::CallbackComponent::OnActivate();
    if (ChatToggle != nullptr) {
        // Closed whatever it was: an unchanged toggle raises no event, so apply it here too.
        ChatToggle->SetIsOnWithoutNotify(false);
        OnChatToggleChanged(false);
        const Net::RoomClient* client = Client();
        // Only a client known to be offline hides the toggle; with no client yet it stays visible.
        ChatToggle->Owner().SetActive(client == nullptr || !client->IsOffline());
    }
}

void Chat::OnDeactivate() {
    if (MessagesParent != nullptr) {
        for (Platform::GameObject* child : MessagesParent->Children()) {
            // The template may sit among the messages and has to survive, or later messages would
            // have nothing to copy.
            if (MessageTemplate == nullptr || child != &MessageTemplate->Owner())
                Platform::GameObject::Destroy(child);
        }
    }
    Net::CallbackComponent::OnDeactivate();
}

void Chat::OnChatToggleChanged(bool isOn) {
    // Opening and closing both put the default icon back, which clears the unread mark.
    if (ChatImage != nullptr)
        ChatImage->SetSprite(ChatDefaultSprite);
    // The group hides the panel without deactivating any object, so messages can still be added
    // while it is closed.
    if (Platform::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(isOn ? 1.0f : 0.0f);
        group->SetInteractable(isOn);
        group->SetBlocksRaycasts(isOn);
    }
}

bool Chat::IsOpen() const {
    const Platform::CanvasGroup* group = _canvasGroup.Get();
    // Rounding makes an alpha of 0.5 or more count as open, so 0.4 is closed. Without a group the
    // panel counts as closed.
    return group != nullptr && std::lround(group->Alpha()) == 1;
}

void Chat::Send() {
    if (MessageInputField == nullptr)
        return;
    const std::string text = MessageInputField->GetText();
    if (text.empty())
        return;
    Net::RoomClient* client = Client();
    const Core::Player* me = Core::RoomTable::Me();
    // Without a seat nobody would show the message (no seated name to match), so keep the text.
    if (client == nullptr || me == nullptr)
        return;
    // The order of the arguments, text and then name, is the one OnRemoteCall reads.
    client->CallAll(ReceiveMessageMethod, {Net::Value(text), Net::Value(me->Username)});
    MessageInputField->SetText("");
}

void Chat::OnRemoteCall(const Net::RemoteCall& call) {
    if (call.method != ReceiveMessageMethod)
        return;
    // The arguments come from another client, so count and kinds are checked before AsString is
    // used; extra arguments are ignored.
    if (call.args.size() < 2 || call.args[0].Kind() != Net::ValueKind::String ||
        call.args[1].Kind() != Net::ValueKind::String) {
        Platform::Log::Warning("Ignored a malformed chat message from " + call.sender.nickname);
        return;
    }
    ReceiveMessage(call.args[0].AsString(), call.args[1].AsString(), call.sender);
}

void Chat::ReceiveMessage(const std::string& message, const std::string& sender,
                          const Net::Member& caller) {
    if (!ChatSender::IsSeatedAs(caller, sender)) {
        Platform::Log::Warning("Ignored a chat message from " + caller.nickname +
                               " in the name of " + sender);
        return;
    }
    if (MessageTemplate != nullptr && MessagesParent != nullptr) {
        Platform::GameObject* copy =
            Platform::GameObject::Instantiate(MessageTemplate->Owner(), MessagesParent);
        if (copy != nullptr) {
            // The copy starts inactive like its template, so the search has to include inactive
            // objects.
            if (auto* label = copy->GetComponentInChildren<Platform::Text>(true))
                label->SetText(sender + ": " + message);
            // Messages reads the children in order, so the newest has to come last.
            copy->SetAsLastSibling();
            copy->SetActive(true);
        }
    }
    Platform::Log::Info("CHAT: " + sender + " wrote: " + message);
    if (!IsOpen() && ChatImage != nullptr)
        ChatImage->SetSprite(ChatUnreadSprite);
}

std::vector<std::string> Chat::Messages() const {
    std::vector<std::string> shown;
    if (MessagesParent == nullptr)
        return shown;
    for (Platform::GameObject* child : MessagesParent->Children()) {
        // Children that are destroyed but still listed, or inactive, are not shown messages.
        if (!child->IsAlive() || !child->ActiveSelf())
            continue;
        if (MessageTemplate != nullptr && child == &MessageTemplate->Owner())
            continue;
        if (const auto* label = child->GetComponentInChildren<Platform::Text>(true))
            shown.push_back(label->GetText());
    }
    return shown;
}

}  // namespace UI
