#pragma once

// The lobby screen, built headless: every control the lobby and the room list use, on the
// 1280 x 720 reference canvas. Header only, like the room screen, so that every program can
// include it. Labels are named "<Key>Label" so that they translate themselves.
//
//   App::RoomScene room = App::RoomScene::Build();
//   App::LobbyScene::RegisterGames();
//   App::LobbyScene lobby = App::LobbyScene::Build(room.Screen);   // shows the lobby, connects
//
// The room service client must be installed (Net::CallbackComponent::InstallClient) and the
// pictures (Core::Sprites) filled first.

#include <array>
#include <memory>
#include <string>

#include "app/scene/palette.hpp"
#include "app/scene/pickers_panel.hpp"
#include "app/scene/settings_panel.hpp"
#include "app/scene/sound_pictures.hpp"
#include "core/game_name.hpp"
#include "core/game_props_registry.hpp"
#include "core/lobby.hpp"
#include "core/screens.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/template.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_height_fitter.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/toggle_group.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "games/game_definition.hpp"
#include "localization/translatable_text.hpp"
#include "ui/dialogs/hide_object_on_escape.hpp"
#include "ui/dialogs/register_dialog_templates.hpp"
#include "ui/room_entry.hpp"
#include "ui/rooms_dialog.hpp"

namespace App {

class LobbyScene {
  public:
    static constexpr int MaxSeats = 4;
    // Light text on coloured controls, dark text on the light fields and panels.
    static constexpr Platform::Color ButtonColor = Palette::Button;
    static constexpr Platform::Color ToggleColor = Palette::Toggle;
    static constexpr Platform::Color MarkColor = Palette::Mark;
    static constexpr Platform::Color FieldColor = Palette::Field;
    static constexpr Platform::Color DarkText = Palette::DarkText;
    static constexpr Platform::Color HintText = Palette::HintText;
    static constexpr Platform::Color PanelColor = Palette::Page;
    // Between the help dialog's title and its Close button.
    static constexpr Platform::Vec2 HelpPanelSize{1040, 460};

    Platform::GameObject* Canvas = nullptr;  // root canvas, 1280 x 720 reference
    Platform::GameObject* Screen = nullptr;  // "Lobby"
    Core::Lobby* Lobby = nullptr;
    Core::Screens* Screens = nullptr;
    UI::RoomsDialog* Rooms = nullptr;
    Platform::Button* RoomsButton = nullptr;  // opens the room list
    Platform::Button* SettingsButton = nullptr;
    Platform::Button* AvatarButton = nullptr;   // the avatar picture: opens the avatar picker
    Platform::Button* CountryButton = nullptr;  // the flag: opens the flag picker
    PickersPanel Pickers;
    SettingsPanel Settings;

    // The games this build carries.
    static void RegisterGames() {
        for (const Games::GameDefinition& game : Games::GameDefinition::All())
            Core::GamePropsRegistry::Register(game.name, game.initialProperties);
    }

    // Builds the lobby in the current engine and shows it through Screens, which also switches
    // to roomScreen when a room is joined.
    static LobbyScene Build(Platform::GameObject* roomScreen, const SoundPictures& sound = {}) {
        UI::RegisterDialogTemplates();
        LobbyScene scene;
        scene.Canvas = Platform::GameObject::Create("LobbyCanvas");
        scene.Canvas->AddComponent<Platform::Canvas>();
        auto* scaler = scene.Canvas->AddComponent<Platform::CanvasScaler>();
        scaler->SetReferenceResolution(Platform::Scene::kReferenceCanvasSize);
        scaler->SetScreenMatch(Platform::CanvasScaler::Match::Expand);  // all of it in any window
        scene.Canvas->Transform().SetSizeDelta(Platform::Scene::kReferenceCanvasSize);
        scene.Canvas->SetSurvivesScreenChange(true);

        auto* screen = Platform::GameObject::Create("Lobby", scene.Canvas);
        screen->SetActive(false);
        screen->Transform().ResetRect();
        scene.Screen = screen;
        auto* background = screen->AddComponent<Platform::Image>();
        background->SetColor({0.05f, 0.3f, 0.15f, 1});
        background->SetRaycastTarget(false);

        auto* lobby = screen->AddComponent<Core::Lobby>();
        scene.Lobby = lobby;

        // Top bar.
        lobby->VersionText = AddLabel(screen, "VersionLabel", {-560, 335}, {160, 30});
        lobby->VersionText->Owner().GetComponent<Localization::TranslatableText>()->Value =
            Core::Lobby::GameVersion;
        lobby->AllHeader = Platform::GameObject::Create("AllHeader", screen);
        Place(lobby->AllHeader, {0, 320}, {400, 60});
        AddLabel(lobby->AllHeader, "AllLabel", {0, 0}, {400, 60});
        lobby->AllHeader->SetActive(false);
        const std::array<const char*, 5> headerKeys{"Sdm", "Tbl", "Mau", "Cre", ""};
        const std::array<const char*, 5> gameCodes{"Sdm", "Tbl", "Mau", "Cre", "Rem"};
        std::array<Platform::GameObject*, 5> headers{};
        for (std::size_t i = 0; i < headers.size(); ++i) {
            headers[i] = Platform::GameObject::Create(std::string(gameCodes[i]) + "Header", screen);
            Place(headers[i], {0, 320}, {400, 60});
            if (*headerKeys[i] != '\0')
                AddLabel(headers[i], std::string(headerKeys[i]) + "Label", {0, 0}, {400, 60});
            else
                AddText(headers[i], "RemText", "Remi", {0, 0}, {400, 60});
            headers[i]->SetActive(false);
        }
        lobby->SdmHeader = headers[0];
        lobby->TblHeader = headers[1];
        lobby->MauHeader = headers[2];
        lobby->CreHeader = headers[3];
        lobby->RemHeader = headers[4];

        lobby->HelpButton = AddButton(screen, "HelpButton", {300, 320}, {150, 50}, "HelpLabel", "");
        auto [soundToggle, soundImage] = AddSoundToggle(screen, {455, 320}, {140, 50});
        lobby->SoundToggle = soundToggle;
        lobby->SoundImage = soundImage;
        lobby->VolumeUpSprite = sound.Up();
        lobby->VolumeMuteSprite = sound.Mute();
        lobby->ExitButton = AddButton(screen, "ExitButton", {585, 320}, {100, 50}, "ExitLabel", "");
        scene.SettingsButton =
            AddButton(screen, "SettingsButton", {-390, 320}, {150, 50}, "SettingsLabel", "");

        // Game choice: one of five.
        auto* games = Platform::GameObject::Create("Games", screen);
        Place(games, {0, 230}, {1100, 70});
        auto* group = games->AddComponent<Platform::ToggleGroup>();
        std::array<Platform::Toggle*, 5> gameToggles{};
        for (std::size_t i = 0; i < gameToggles.size(); ++i) {
            const std::string code = gameCodes[i];
            const float x = -440.0f + 220.0f * static_cast<float>(i);
            gameToggles[i] = AddToggle(games, code + "Toggle", {x, 0}, {200, 60},
                                       code == "Rem" ? "RemText" : code + "Label",
                                       code == "Rem" ? "Remi" : "", i == 0)
                                 .first;
            gameToggles[i]->SetGroup(group);
        }
        lobby->SdmToggle = gameToggles[0];
        lobby->TblToggle = gameToggles[1];
        lobby->MauToggle = gameToggles[2];
        lobby->CreToggle = gameToggles[3];
        lobby->RemToggle = gameToggles[4];

        // Profile.
        AddLabel(screen, "NameLabel", {-520, 130}, {160, 50});
        lobby->UsernameInputField =
            AddInputField(screen, "UsernameInputField", {-280, 130}, {300, 50}, "PlayerNameLabel");
        lobby->AvatarImage = AddImage(screen, "AvatarImage", {60, 130}, {90, 90});
        lobby->CountryImage = AddImage(screen, "CountryImage", {190, 130}, {90, 60});
        scene.AvatarButton = MakeTappable(lobby->AvatarImage);
        scene.CountryButton = MakeTappable(lobby->CountryImage);

        // Room size and pace.
        AddLabel(screen, "PlayersLabel", {-520, 30}, {160, 50});
        auto fourPlayers =
            AddToggle(screen, "FourPlayersToggle", {-330, 30}, {160, 60}, "", "", true);
        lobby->FourPlayersToggle = fourPlayers.first;
        lobby->TwoPlayersGo =
            &AddText(&fourPlayers.first->Owner(), "TwoPlayersGo", "2", {0, 0}, {160, 60})->Owner();
        lobby->FourPlayersGo =
            &AddText(&fourPlayers.first->Owner(), "FourPlayersGo", "4", {0, 0}, {160, 60})->Owner();
        lobby->TwoPlayersGo->SetActive(false);

        AddLabel(screen, "SpeedLabel", {-120, 30}, {160, 50});
        auto fast = AddToggle(screen, "FastSpeedToggle", {60, 30}, {160, 60}, "", "", false);
        lobby->FastSpeedToggle = fast.first;
        lobby->SpeedNormalGo = Platform::GameObject::Create("SpeedNormalGo", &fast.first->Owner());
        Place(lobby->SpeedNormalGo, {0, 0}, {160, 60});
        AddLabel(lobby->SpeedNormalGo, "SpeedNormalLabel", {0, 0}, {160, 60});
        lobby->SpeedFastGo = Platform::GameObject::Create("SpeedFastGo", &fast.first->Owner());
        Place(lobby->SpeedFastGo, {0, 0}, {160, 60});
        AddLabel(lobby->SpeedFastGo, "SpeedFastLabel", {0, 0}, {160, 60});
        lobby->SpeedFastGo->SetActive(false);

        // Ways into a room.
        lobby->JoinRandomRoomButton = AddButton(screen, "JoinRandomRoomButton", {-250, -80},
                                                {420, 70}, "JoinRandomRoomLabel", "");
        lobby->CreateOfflineRoomButton = AddButton(screen, "CreateOfflineRoomButton", {250, -80},
                                                   {420, 70}, "OfflineRoomLabel", "");
        lobby->CreateRoomButton =
            AddButton(screen, "CreateRoomButton", {-380, -190}, {300, 60}, "CreateRoomLabel", "");
        lobby->JoinRoomButton =
            AddButton(screen, "JoinRoomButton", {-40, -190}, {300, 60}, "JoinPrivateRoomLabel", "");
        scene.RoomsButton =
            AddButton(screen, "RoomsButton", {300, -190}, {300, 60}, "PublicRoomsLabel", "");

        lobby->DisconnectedNotification =
            Platform::GameObject::Create("DisconnectedNotification", screen);
        Place(lobby->DisconnectedNotification, {0, -310}, {600, 50});
        lobby->DisconnectedNotification->AddComponent<Platform::Image>()->SetColor(
            {0.6f, 0.1f, 0.1f, 1});
        AddLabel(lobby->DisconnectedNotification, "ConnectingLabel", {0, 0}, {600, 50});
        lobby->DisconnectedNotification->SetActive(false);

        // Create dialog.
        auto* create = AddPanel(screen, "CreateRoomDialog", {700, 460});
        AddLabel(create, "CreateRoomLabel", {0, 180}, {600, 50});
        lobby->CreatePublicRoomToggle = AddToggle(create, "CreatePublicRoomToggle", {0, 90},
                                                  {300, 50}, "PublicLabel", "", false)
                                            .first;
        lobby->CreatePrivateRoomInputField = AddInputField(create, "CreatePrivateRoomInputField",
                                                           {0, 10}, {400, 50}, "RoomNameLabel");
        lobby->CreateRoomErrText = AddText(create, "CreateRoomErrText", "", {0, -60}, {600, 40});
        lobby->CreateRoomErrText->Owner().SetActive(false);
        lobby->CreateRoomButton2 =
            AddButton(create, "CreateRoomButton2", {-120, -160}, {200, 60}, "CreateLabel", "");
        lobby->CreateRoomButton2->SetInteractable(false);
        AddCloseButton(create, {120, -160});
        lobby->CreateRoomDialog = create;

        // Join dialog.
        auto* join = AddPanel(screen, "JoinRoomDialog", {700, 460});
        AddLabel(join, "JoinPrivateRoomLabel", {0, 180}, {600, 50});
        lobby->JoinRoomNameInputField =
            AddInputField(join, "JoinRoomNameInputField", {0, 90}, {400, 50}, "RoomNameLabel");
        lobby->JoinRoomCodeInputField =
            AddInputField(join, "JoinRoomCodeInputField", {0, 20}, {400, 50}, "JoinCodeLabel");
        lobby->JoinRoomErrText = AddText(join, "JoinRoomErrText", "", {0, -60}, {600, 40});
        lobby->JoinRoomErrText->Owner().SetActive(false);
        lobby->JoinRoomButton2 =
            AddButton(join, "JoinRoomButton2", {-120, -160}, {200, 60}, "JoinLabel", "");
        lobby->JoinRoomButton2->SetInteractable(false);
        AddCloseButton(join, {120, -160});
        lobby->JoinRoomDialog = join;

        // Help: one panel per game, the selected one last (on top). Each rules text scrolls in
        // a clipped viewport between the title and the Close button.
        auto* help = AddPanel(screen, "HelpDialog", {1100, 620});
        AddLabel(help, "HelpLabel", {0, 270}, {600, 50});
        const std::array<const char*, 5> helpKeys{"SedmiceHelp", "TblHelp", "MauHelp", "CreHelp",
                                                  "RemHelp"};
        std::array<Platform::GameObject*, 5> helpPanels{};
        std::array<Platform::GameObject*, 5> helpTexts{};
        for (std::size_t i = 0; i < helpPanels.size(); ++i) {
            auto* panel = Platform::GameObject::Create(std::string(gameCodes[i]) + "Help", help);
            Place(panel, {0, 0}, HelpPanelSize);
            panel->AddComponent<Platform::Image>()->SetColor(PanelColor);
            Platform::Text* helpText = AddScrollingLabel(panel, std::string(helpKeys[i]) + "Label");
            helpTexts[i] = &helpText->Owner();
            helpPanels[i] = panel;
        }
        AddCloseButton(help, {0, -270});
        lobby->HelpDialog = help;
        lobby->SdmHelp = helpPanels[0];
        lobby->TblHelp = helpPanels[1];
        lobby->MauHelp = helpPanels[2];
        lobby->CreHelp = helpPanels[3];
        lobby->RemHelp = helpPanels[4];
        // Every opening starts at the first line.
        lobby->HelpButton->OnClick().Subscribe([helpTexts] {
            for (Platform::GameObject* text : helpTexts)
                text->Transform().SetAnchoredPosition({0, 0});
        });

        // Room list.
        auto* rooms = AddPanel(screen, "RoomsDialog", {900, 620});
        AddLabel(rooms, "PublicRoomsLabel", {-150, 270}, {500, 50});
        auto* filter = AddToggle(rooms, "FilterToggle", {280, 270}, {300, 50},
                                 "SameSizeAndPaceLabel", "", false)
                           .first;
        auto* entries = Platform::GameObject::Create("Entries", rooms);
        Place(entries, {0, -10}, {820, 460});
        auto* layout = entries->AddComponent<Platform::VerticalLayoutGroup>();
        layout->SetSpacing(10);
        auto* noRooms = AddLabel(rooms, "NoPublicRoomsLabel", {0, 0}, {800, 50});
        AddCloseButton(rooms, {0, -270});
        Platform::GameObject* entryTemplate = EntryTemplate().Instantiate(entries);
        auto* roomsDialog = rooms->AddComponent<UI::RoomsDialog>();
        roomsDialog->EntryTemplate = entryTemplate;
        roomsDialog->EntriesParent = entries;
        roomsDialog->NoRoomsText = noRooms;
        roomsDialog->FilterToggle = filter;
        scene.Rooms = roomsDialog;
        scene.RoomsButton->OnClick().Subscribe([rooms] { rooms->SetActive(true); });

        // The pickers and the settings, over the lobby. The pictures must be known by now: the
        // pickers make their toggles from them.
        scene.Pickers = PickersPanel::Build(scene.Canvas);
        scene.Settings = SettingsPanel::Build(scene.Canvas);
        scene.Settings.OpenWith(scene.SettingsButton);
        UI::AvatarDialog* avatars = scene.Pickers.Avatars;
        UI::CountryDialog* countries = scene.Pickers.Countries;
        scene.AvatarButton->OnClick().Subscribe([avatars] { avatars->Show(); });
        scene.CountryButton->OnClick().Subscribe([countries] { countries->Show(); });

        // Screens last: activating it shows the lobby, whose creation connects.
        auto* screensObject = Platform::GameObject::Create("Screens");
        screensObject->SetActive(false);
        screensObject->SetSurvivesScreenChange(true);
        scene.Screens = screensObject->AddComponent<Core::Screens>();
        scene.Screens->LobbyScreen = screen;
        scene.Screens->RoomScreen = roomScreen;
        screensObject->SetActive(true);
        return scene;
    }

    // One line of the room list: occupancy, four flags (hidden), a join button.
    static Platform::Template EntryTemplate() {
        return Platform::Template(
            [](Platform::GameObject* parent) {
                auto* object = Platform::GameObject::Create("RoomEntry", parent);
                object->SetActive(false);
                object->Transform().SetSizeDelta({800, 70});
                object->AddComponent<Platform::Image>()->SetColor({0.9f, 0.9f, 0.9f, 1});
                auto* entry = object->AddComponent<UI::RoomEntry>();
                entry->Status = AddText(object, "Status", "", {-300, 0}, {160, 50});
                entry->Status->SetColor(DarkText);
                for (int i = 0; i < MaxSeats; ++i) {
                    auto* flag = AddImage(object, "Country" + std::to_string(i),
                                          {-150.0f + 80.0f * static_cast<float>(i), 0}, {70, 46});
                    flag->Owner().SetActive(false);
                    entry->Countries.push_back(flag);
                }
                entry->Join = AddButton(object, "JoinButton", {300, 0}, {160, 56}, "JoinLabel", "");
                return object;
            },
            "RoomEntry");
    }

    static Platform::SpriteRef Named(const std::string& name) {
        return std::make_shared<Platform::Sprite>(Platform::Sprite{name, {}, {}});
    }

  private:
    static void Place(Platform::GameObject* object, Platform::Vec2 at, Platform::Vec2 size) {
        object->Transform().SetAnchoredPosition(at);
        object->Transform().SetSizeDelta(size);
    }

    static Platform::Text* AddText(Platform::GameObject* parent, const std::string& name,
                                   const std::string& text, Platform::Vec2 at,
                                   Platform::Vec2 size) {
        auto* object = Platform::GameObject::Create(name, parent);
        Place(object, at, size);
        auto* label = object->AddComponent<Platform::Text>();
        label->SetText(text);
        label->SetRaycastTarget(false);
        return label;
    }

    // A label that shows the text of the key its name starts with.
    static Platform::Text* AddLabel(Platform::GameObject* parent, const std::string& name,
                                    Platform::Vec2 at, Platform::Vec2 size) {
        Platform::Text* label = AddText(parent, name, "", at, size);
        label->Owner().AddComponent<Localization::TranslatableText>();
        return label;
    }

    // A text that scrolls, wheel or drag, in a clipped viewport filling `panel` less a margin;
    // it starts with its first line at the top.
    static Platform::Text* AddScrollingText(Platform::GameObject* panel, const std::string& name,
                                            const std::string& text) {
        constexpr float margin = 16;
        auto* viewport = Platform::GameObject::Create("Viewport", panel);
        viewport->Transform().ResetRect();
        viewport->Transform().SetSizeDelta({-2 * margin, -2 * margin});
        // Transparent, but it takes the wheel and the drags.
        viewport->AddComponent<Platform::Image>()->SetColor({0, 0, 0, 0});
        viewport->AddComponent<Platform::Mask>();
        Platform::Text* label = AddText(viewport, name, text, {0, 0}, {0, 0});
        Platform::RectTransform& t = label->Owner().Transform();
        t.SetAnchorMin({0, 1});
        t.SetAnchorMax({1, 1});
        t.SetPivot({0.5f, 1});
        t.SetAnchoredPosition({0, 0});
        t.SetSizeDelta({-margin, 0});
        label->SetColor(DarkText);
        label->SetFontSize(20);
        label->SetAlignment(Platform::Alignment::UpperLeft);
        label->Owner().AddComponent<Platform::TextHeightFitter>()->SetBottomMargin(margin);
        auto* scroll = viewport->AddComponent<Platform::ScrollRect>();
        scroll->SetContent(&label->Owner());
        scroll->SetHorizontal(false);
        scroll->SetScrollSensitivity(48);
        return label;
    }

    static Platform::Text* AddScrollingLabel(Platform::GameObject* panel, const std::string& name) {
        Platform::Text* label = AddScrollingText(panel, name, "");
        label->Owner().AddComponent<Localization::TranslatableText>();
        return label;
    }

    static Platform::Image* AddImage(Platform::GameObject* parent, const std::string& name,
                                     Platform::Vec2 at, Platform::Vec2 size) {
        auto* object = Platform::GameObject::Create(name, parent);
        Place(object, at, size);
        auto* image = object->AddComponent<Platform::Image>();
        image->SetRaycastTarget(false);
        return image;
    }

    // labelName "<Key>Label" translates itself; any other name shows `text` as it is.
    static void AddCaption(Platform::GameObject* parent, const std::string& labelName,
                           const std::string& text, Platform::Vec2 size) {
        if (labelName.empty())
            return;
        if (Localization::TranslatableText::KeyFromObjectName(labelName))
            AddLabel(parent, labelName, {0, 0}, size);
        else
            AddText(parent, labelName, text, {0, 0}, size);
    }

    // A picture that takes taps, as a button on its own object.
    static Platform::Button* MakeTappable(Platform::Image* image) {
        image->SetRaycastTarget(true);
        auto* button = image->Owner().AddComponent<Platform::Button>();
        button->SetTargetGraphic(image);
        return button;
    }

    static Platform::Button* AddButton(Platform::GameObject* parent, const std::string& name,
                                       Platform::Vec2 at, Platform::Vec2 size,
                                       const std::string& labelName, const std::string& text) {
        auto* object = Platform::GameObject::Create(name, parent);
        Place(object, at, size);
        auto* image = object->AddComponent<Platform::Image>();
        image->SetColor(ButtonColor);
        auto* button = object->AddComponent<Platform::Button>();
        button->SetTargetGraphic(image);
        AddCaption(object, labelName, text, size);
        return button;
    }

    static std::pair<Platform::Toggle*, Platform::Image*> AddToggle(
        Platform::GameObject* parent, const std::string& name, Platform::Vec2 at,
        Platform::Vec2 size, const std::string& labelName, const std::string& text, bool on) {
        auto* object = Platform::GameObject::Create(name, parent);
        Place(object, at, size);
        auto* image = object->AddComponent<Platform::Image>();
        image->SetColor(ToggleColor);
        auto* check = AddImage(object, "Checkmark", {-size.x / 2 + 15, 0}, {20, 20});
        check->SetColor(MarkColor);
        auto* toggle = object->AddComponent<Platform::Toggle>();
        toggle->SetTargetGraphic(image);
        toggle->SetGraphic(check);
        toggle->SetIsOnWithoutNotify(on);
        AddCaption(object, labelName, text, size);
        return {toggle, image};
    }

    // The sound toggle: the speaker picture shows the choice, the caption beside it.
    static std::pair<Platform::Toggle*, Platform::Image*> AddSoundToggle(
        Platform::GameObject* parent, Platform::Vec2 at, Platform::Vec2 size) {
        auto* object = Platform::GameObject::Create("SoundToggle", parent);
        Place(object, at, size);
        auto* background = object->AddComponent<Platform::Image>();
        background->SetColor(ToggleColor);
        const float side = size.y - 8;
        auto* picture =
            AddImage(object, "SoundImage", {-size.x / 2 + 4 + side / 2, 0}, {side, side});
        picture->SetPreserveAspect(true);
        auto* toggle = object->AddComponent<Platform::Toggle>();
        toggle->SetTargetGraphic(background);
        toggle->SetIsOnWithoutNotify(true);
        AddLabel(object, "SoundLabel", {side / 2, 0}, {size.x - side, size.y});
        return {toggle, picture};
    }

    static Platform::InputField* AddInputField(Platform::GameObject* parent,
                                               const std::string& name, Platform::Vec2 at,
                                               Platform::Vec2 size,
                                               const std::string& placeholderName) {
        auto* object = Platform::GameObject::Create(name, parent);
        Place(object, at, size);
        auto* image = object->AddComponent<Platform::Image>();
        image->SetColor(FieldColor);
        auto* field = object->AddComponent<Platform::InputField>();
        field->SetTargetGraphic(image);
        Platform::Text* text = AddText(object, "Text", "", {0, 0}, size);
        text->SetColor(DarkText);
        field->SetTextComponent(text);
        Platform::Text* placeholder = AddLabel(object, placeholderName, {0, 0}, size);
        placeholder->SetColor(HintText);
        field->SetPlaceholder(placeholder);
        return field;
    }

    // A panel of the lobby: closed by Escape, closed when the screen changes, hidden at first.
    static Platform::GameObject* AddPanel(Platform::GameObject* parent, const std::string& name,
                                          Platform::Vec2 size) {
        auto* panel = Platform::GameObject::Create(name, parent);
        Place(panel, {0, 0}, size);
        panel->SetTag(Core::Screens::CustomModalTag);
        panel->AddComponent<Platform::Image>()->SetColor(Palette::Box);
        panel->AddComponent<UI::HideObjectOnEscape>();
        panel->SetActive(false);
        return panel;
    }

    static void AddCloseButton(Platform::GameObject* panel, Platform::Vec2 at) {
        auto* close = AddButton(panel, "CloseButton", at, {200, 60}, "CloseLabel", "");
        close->OnClick().Subscribe([panel] { panel->SetActive(false); });
    }
};

}  // namespace App
