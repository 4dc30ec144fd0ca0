/*
 * Assembles the chat's object tree in code and connects it to the UI::Chat component that runs it.
 * Build creates the toggle and the panel side by side under the screen, fills the panel while it
 * is inactive, adds the chat component last, sets its references and only then activates the
 * panel. The returned object is a handful of pointers to the parts a caller may need. Sizes and
 * positions are fixed numbers that depend on each other, so changing one usually means moving its
 * neighbours.
 */
#pragma once

// The chat of the room screen on the 1280 x 720 reference canvas: the toggle at the upper
// right, and the panel (messages above, the field and the send button below) on the right side.
// Header only, like the room scene that includes it.
//
//   App::ChatPanel chat = App::ChatPanel::Build(roomScene.Screen);

#include <memory>
#include <string>

#include "engine/game_object.hpp"
#include "engine/template.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "localization/translatable_text.hpp"
#include "ui/chat.hpp"
#include "ui/style.hpp"
#include "ui/styled_button.hpp"

namespace App {

// Holds plain pointers into the tree that Build made. It has no destructor and frees nothing, and
// a copy points at the same objects.
class ChatPanel {
  public:
    static constexpr Platform::Vec2 PanelSize{380, 440};
    // As wide as the viewport, PanelSize.x - 20 = 360, so a line fits without sideways scrolling.
    static constexpr Platform::Vec2 MessageSize{360, 30};

    UI::Chat* Chat = nullptr;
    Platform::GameObject* Panel = nullptr;
    Platform::Toggle* Toggle = nullptr;
    Platform::InputField* Input = nullptr;
    Platform::Button* SendButton = nullptr;

    // Builds the toggle and the panel under the room screen (call before the screen opens).
    static ChatPanel Build(Platform::GameObject* screen) {
        ChatPanel built;
        auto* toggleObject = Platform::GameObject::Create("ChatToggle", screen);
        // Centred at y 250 and 60 high, the toggle ends at 220, exactly where the panel's top edge
        // lies (440 / 2), so the two do not overlap.
        toggleObject->Transform().SetAnchoredPosition({590, 250});
        toggleObject->Transform().SetSizeDelta({60, 60});
        auto* icon = toggleObject->AddComponent<Platform::Image>();
        built.Toggle = toggleObject->AddComponent<Platform::Toggle>();
        built.Toggle->SetTargetGraphic(icon);

        // Made a child of the screen like the toggle, not the toggle's parent, so deactivating the
        // panel leaves the toggle in place.
        built.Panel = Platform::GameObject::Create("ChatPanel", screen);
        // Inactive while it is put together, so that the chat's creation sees its references.
        built.Panel->SetActive(false);
        built.Panel->Transform().SetAnchoredPosition({410, 0});
        built.Panel->Transform().SetSizeDelta(PanelSize);
        auto* background = built.Panel->AddComponent<Platform::Image>();
        // Dark enough that the seats beneath do not show through the messages.
        background->SetColor(UI::Style::Panel);
        built.Panel->AddComponent<Platform::CanvasGroup>();

        auto* viewport = Platform::GameObject::Create("Viewport", built.Panel);
        // The viewport is 340 high and centred 30 up, so it runs from -140 to 200 in a panel that
        // runs from -220 to 220. That leaves 20 free above it and 80 below for the field and the
        // button.
        viewport->Transform().SetAnchoredPosition({0, 30});
        viewport->Transform().SetSizeDelta({PanelSize.x - 20, PanelSize.y - 100});
        viewport->AddComponent<Platform::Image>()->SetColor(UI::Style::Clear);
        viewport->AddComponent<Platform::Mask>();
        auto* messages = Platform::GameObject::Create("Messages", viewport);
        messages->Transform().ResetRect();
        auto* column = messages->AddComponent<Platform::VerticalLayoutGroup>();
        // With the template's height of 30 a line repeats every 34, so ten lines (336) fit in the
        // 340 high viewport before scrolling is needed.
        column->SetSpacing(4);
        auto* scroll = viewport->AddComponent<Platform::ScrollRect>();
        scroll->SetContent(messages);
        scroll->SetHorizontal(false);

        auto* fieldObject = Platform::GameObject::Create("MessageInputField", built.Panel);
        // Centre at -185 and 50 high, so the row runs from -210 to -160, 20 below the viewport.
        // Across, the field covers -180 to 80 and the send button 90 to 180, which leaves 10
        // between them and 10 to each panel edge.
        fieldObject->Transform().SetAnchoredPosition({-50, -PanelSize.y / 2 + 35});
        fieldObject->Transform().SetSizeDelta({260, 50});
        auto* fieldImage = fieldObject->AddComponent<Platform::Image>();
        fieldImage->SetColor(UI::Style::Field);
        built.Input = fieldObject->AddComponent<Platform::InputField>();
        built.Input->SetTargetGraphic(fieldImage);
        // Not translated, unlike the hint and the send label, because this text shows what the
        // player types.
        Platform::Text* typed = AddText(fieldObject, "Text", "");
        typed->SetColor(UI::Style::DarkText);
        built.Input->SetTextComponent(typed);
        Platform::Text* hint = AddText(fieldObject, "WriteLabel", "Write...", true);
        hint->SetColor(UI::Style::HintText);
        built.Input->SetPlaceholder(hint);

        auto* sendObject = Platform::GameObject::Create("SendButton", built.Panel);
        sendObject->Transform().SetAnchoredPosition({135, -PanelSize.y / 2 + 35});
        sendObject->Transform().SetSizeDelta({90, 50});
        auto* sendImage = sendObject->AddComponent<Platform::Image>();
        UI::Style::Round(*sendImage, UI::Style::Button);
        built.SendButton = sendObject->AddComponent<UI::StyledButton>();
        built.SendButton->SetTargetGraphic(sendImage);
        AddText(sendObject, "SendLabel", "Send", true);

        // Created under the message column; the template's object starts inactive, so it does not
        // appear as an empty line.
        Platform::GameObject* templateObject = MessageTemplate().Instantiate(messages);

        // Added after the parts it refers to exist, and still under the inactive panel. Any new
        // reference has to be set before the SetActive(true) below, or the chat's creation runs
        // without it.
        built.Chat = built.Panel->AddComponent<UI::Chat>();
        built.Chat->ChatToggle = built.Toggle;
        built.Chat->ChatImage = icon;
        built.Chat->ChatDefaultSprite = Named("chat");
        built.Chat->ChatUnreadSprite = Named("chat_unread");
        built.Chat->SendButton = built.SendButton;
        built.Chat->MessageInputField = built.Input;
        built.Chat->MessagesParent = messages;
        // Instantiate's result is checked before use, so without an object the chat gets a null
        // template.
        built.Chat->MessageTemplate =
            templateObject ? templateObject->GetComponent<Platform::Text>() : nullptr;
        built.Panel->SetActive(true);
        return built;
    }

    // One message line, inactive until filled.
    static Platform::Template MessageTemplate() {
        return Platform::Template(
            [](Platform::GameObject* parent) {
                auto* object = Platform::GameObject::Create("Message", parent);
                object->SetActive(false);
                object->Transform().SetSizeDelta(MessageSize);
                auto* label = object->AddComponent<Platform::Text>();
                label->SetFontSize(UI::Style::Caption);
                label->SetAlignment(Platform::Alignment::MiddleLeft);
                // The label takes no pointer hits, leaving them to what lies behind it.
                label->SetRaycastTarget(false);
                return object;
            },
            "ChatMessage");
    }

  private:
    // Makes a sprite that carries only a name; its other members stay empty.
    static Platform::SpriteRef Named(const std::string& name) {
        return std::make_shared<Platform::Sprite>(Platform::Sprite{name, {}, {}});
    }

    // Adds a child with a small label that ignores the pointer. Translation is opt-in, for fixed
    // captions only.
    static Platform::Text* AddText(Platform::GameObject* parent, const std::string& name,
                                   const std::string& text, bool translated = false) {
        auto* object = Platform::GameObject::Create(name, parent);
        object->Transform().ResetRect();
        auto* label = object->AddComponent<Platform::Text>();
        label->SetText(text);
        label->SetFontSize(UI::Style::Small);
        label->SetRaycastTarget(false);
        if (translated)
            object->AddComponent<Localization::TranslatableText>();
        return label;
    }
};

}  // namespace App
