/*
 * Assembles the lobby as a tree of engine objects and hands the finished pieces to the components
 * that run it. Build makes an inactive screen, fills the fields of one lobby component as each
 * control is created, adds the dialogs, pickers and settings, and activates the screen switcher as
 * its last step, so the running code starts with its pointers set. The list of game choices is
 * shared by three passes, for headers, tiles and help panels, and the headers must come first
 * because they create the entries. The private helpers each make one kind of object, place it and
 * return the component that the caller wires up.
 */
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

#include "app/scene/icon_button.hpp"
#include "app/scene/pickers_panel.hpp"
#include "app/scene/settings_panel.hpp"
#include "app/scene/sound_pictures.hpp"
#include "cards/card_rank.hpp"
#include "cards/card_suit.hpp"
#include "core/game_name.hpp"
#include "core/game_props_registry.hpp"
#include "core/lobby.hpp"
#include "core/screens.hpp"
#include "core/sprites.hpp"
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
#include "ui/style.hpp"
#include "ui/styled_button.hpp"

namespace App {

// A bundle of raw pointers into the built tree, returned by value. It has no destructor of its own
// and deletes none of the objects these pointers name, so a copy refers to the same controls.
class LobbyScene {
  public:
    // The number of flag slots in one line of the room list; EntryTemplate builds exactly this
    // many.
    static constexpr int MaxSeats = 4;
    // Light text on coloured controls, dark text on the light fields and panels.
    // Between the help dialog's title and its Close button.
    static constexpr Platform::Vec2 HelpPanelSize{1040, 460};
    // The start screen, from the top: the player's card and the icons, the chosen game's name,
    // the five games, the room's size and pace, the ways to play.
    static constexpr Platform::Vec2 ProfileAt{-440, 298};
    // The card spans x -630 to -250 around its centre of -440. Its children are placed from its
    // own centre, at offsets taken from half this width, so a new width moves the avatar and the
    // flag but not the name field between them.
    static constexpr Platform::Vec2 ProfileSize{380, 96};
    static constexpr Platform::Vec2 IconSize{112, 96};
    static constexpr float IconsLeft = 208;
    // Ten more than the icon width, so the icons stand 10 apart. Four of them have their centres
    // at 208, 330, 452 and 574, and the last ends at 630, just inside the canvas edge at 640.
    static constexpr float IconStep = 122;
    static constexpr float IconsY = 298;
    // Midway between the player's card, which ends at -250, and the first icon, which begins at
    // 208 - 56 = 152. At 370 wide the notice spans -234 to 136 and leaves 16 on either side.
    // Recompute it when the card or the icons move.
    static constexpr Platform::Vec2 NoticeAt{-49, 298};
    static constexpr Platform::Vec2 NoticeSize{370, 50};
    static constexpr Platform::Vec2 TitleAt{0, 200};
    static constexpr Platform::Vec2 TitleSize{800, 64};
    static constexpr Platform::Vec2 TileSize{220, 250};
    // Tiles are 220 wide, so they stand 20 apart. Five take 5 x 240 = 1200 of the 1280 canvas; a
    // sixth would need 1440 and run off both sides.
    static constexpr float TileStep = 240;
    // The rows are centres, and their heights must keep them apart: the title covers y 168 to 232,
    // the tiles -105 to 145, the two choices -180 to -120, the large buttons -279 to -201 and the
    // room buttons -347 to -293.
    static constexpr float TilesY = 20;
    static constexpr Platform::Vec2 TileCardSize{80, 112};
    static constexpr Platform::Vec2 ChoiceSize{330, 60};
    static constexpr float ChoicesY = -150;
    static constexpr Platform::Vec2 PlaySize{430, 78};
    static constexpr float PlayY = -240;
    static constexpr Platform::Vec2 RoomButtonSize{330, 54};
    // Button width 330 plus a gap of 20; the three room buttons stand at -350, 0 and 350.
    static constexpr float RoomStep = 350;
    static constexpr float RoomsY = -320;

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
        // Build neither calls this nor reads the registry itself: it draws its tiles from the same
        // GameDefinition::All list, so the games registered and the games shown stay the same set.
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
        // The screen switcher made at the end gets the same setting. It keeps a pointer to the
        // lobby under this canvas, so the two have to outlive a screen change together.
        scene.Canvas->SetSurvivesScreenChange(true);

        auto* screen = Platform::GameObject::Create("Lobby", scene.Canvas);
        // Kept inactive until the switcher shows it. The components added below must not start
        // working while their control pointers are still null.
        screen->SetActive(false);
        // Stretches the screen over the whole canvas, whatever size the scaler gives it.
        screen->Transform().ResetRect();
        scene.Screen = screen;
        auto* background = screen->AddComponent<Platform::Image>();
        background->SetSprite(Named("table_felt"));  // the room's cloth: the lobby is its door
        background->SetRaycastTarget(false);

        auto* lobby = screen->AddComponent<Core::Lobby>();
        scene.Lobby = lobby;

        // The player, at the upper left: avatar, name and flag on one card.
        auto* profile = Platform::GameObject::Create("Profile", screen);
        Place(profile, ProfileAt, ProfileSize);
        UI::Style::Round(*profile->AddComponent<Platform::Image>(), UI::Style::Panel);
        // Centre at -190 + 50 = -140, so the 76 wide picture covers -178 to -102, 12 from the
        // card's left edge and just clear of the name field, which begins at -100.
        lobby->AvatarImage =
            AddImage(profile, "AvatarImage", {-ProfileSize.x / 2 + 50, 0}, {76, 76});
        lobby->UsernameInputField =
            AddInputField(profile, "UsernameInputField", {5, 12}, {210, 44}, "PlayerNameLabel");
        Platform::Text* nameCaption = AddLabel(profile, "NameLabel", {5, -29}, {210, 26});
        nameCaption->SetFontSize(UI::Style::Caption);
        nameCaption->SetColor(UI::Style::MutedText);
        lobby->CountryImage =
            AddImage(profile, "CountryImage", {ProfileSize.x / 2 - 45, 0}, {60, 40});
        // Flags differ in proportion; each is fitted into the 60 x 40 box instead of being
        // stretched to fill it.
        lobby->CountryImage->SetPreserveAspect(true);
        // AddImage makes pictures that ignore taps, so these two are turned into buttons here.
        // Their click handlers are added further down, once the pickers they open exist.
        scene.AvatarButton = MakeTappable(lobby->AvatarImage);
        scene.CountryButton = MakeTappable(lobby->CountryImage);

        // What the program offers around the games, at the upper right: icons with their names.
        lobby->HelpButton = IconButton::Make(screen, "HelpButton", {IconsLeft, IconsY}, IconSize,
                                             "help", "HelpLabel");
        auto [soundToggle, soundImage] =
            IconButton::Sound(screen, {IconsLeft + IconStep, IconsY}, IconSize, true);
        lobby->SoundToggle = soundToggle;
        lobby->SoundImage = soundImage;
        lobby->VolumeUpSprite = sound.Up();
        lobby->VolumeMuteSprite = sound.Mute();
        scene.SettingsButton =
            IconButton::Make(screen, "SettingsButton", {IconsLeft + 2 * IconStep, IconsY}, IconSize,
                             "settings", "SettingsLabel");
        lobby->ExitButton =
            IconButton::Make(screen, "ExitButton", {IconsLeft + 3 * IconStep, IconsY}, IconSize,
                             "exit", "ExitLabel");

        // The chosen game's name over the choice of games.
        lobby->AllHeader = Platform::GameObject::Create("AllHeader", screen);
        // This header and each game's header share one place, so at most one should be active at a
        // time. They all start hidden, and choosing which to show is left to the lobby component.
        Place(lobby->AllHeader, TitleAt, TitleSize);
        AddTitle(AddLabel(lobby->AllHeader, "AllLabel", {0, 0}, TitleSize));
        lobby->AllHeader->SetActive(false);
        const std::vector<Games::GameDefinition>& definitions = Games::GameDefinition::All();
        for (const Games::GameDefinition& game : definitions) {
            auto* header = Platform::GameObject::Create(game.ObjectPrefix() + "Header", screen);
            Place(header, TitleAt, TitleSize);
            AddTitle(AddGameName(header, game, {0, 0}, TitleSize));
            header->SetActive(false);
            // The toggle and the help panel are still null here. The tile loop fills the toggles
            // by index, which works because entries are added in the order of the definitions; the
            // help loop fills the panels by game name.
            lobby->GameChoices.push_back({game.name, nullptr, header, nullptr});
        }

        // The games: one large tile each, with a hand of its cards.
        const float tiles = static_cast<float>(definitions.size());
        auto* games = Platform::GameObject::Create("Games", screen);
        Place(games, {0, TilesY}, {tiles * TileStep, TileSize.y});
        auto* group = games->AddComponent<Platform::ToggleGroup>();
        for (std::size_t i = 0; i < definitions.size(); ++i) {
            // Centres the row for any number of games. Five give -480, -240, 0, 240 and 480; four
            // would give -360, -120, 120 and 360.
            const float x = TileStep * (static_cast<float>(i) - (tiles - 1) / 2);
            // The first game starts chosen, so exactly one tile is on before the tiles join their
            // group.
            Platform::Toggle* toggle = AddGameTile(games, definitions[i], {x, 0}, i == 0);
            toggle->SetGroup(group);
            lobby->GameChoices[i].toggle = toggle;
        }

        // The room's size and pace: a switch each, naming what it is set to.
        auto fourPlayers = AddChoice(screen, "FourPlayersToggle",
                                     {-ChoiceSize.x / 2 - 20, ChoicesY}, "PlayersLabel", true);
        lobby->FourPlayersToggle = fourPlayers.first;
        // AddChoiceValue returns the text component, while the lobby wants the object to show or
        // hide, hence the address of its owner. The digits are the same in every language and need
        // no translation.
        lobby->TwoPlayersGo = &AddChoiceValue(fourPlayers.second, "TwoPlayersGo", "2")->Owner();
        lobby->FourPlayersGo = &AddChoiceValue(fourPlayers.second, "FourPlayersGo", "4")->Owner();
        // Matches the switch above, which starts on for four players: the "4" stays visible and
        // the "2" is hidden. Change the starting state and the hidden value together.
        lobby->TwoPlayersGo->SetActive(false);
        auto fast = AddChoice(screen, "FastSpeedToggle", {ChoiceSize.x / 2 + 20, ChoicesY},
                              "SpeedLabel", false);
        lobby->FastSpeedToggle = fast.first;
        // A translated label takes its key from its own object name, so an object called
        // SpeedNormalGo cannot be the label itself. It is a plain holder to show and hide, with
        // the label as its child.
        lobby->SpeedNormalGo = Platform::GameObject::Create("SpeedNormalGo", fast.second);
        // The holder needs the size of the value field, 130 x 48, because AddChoiceValue sizes its
        // text from the parent it is given.
        Place(lobby->SpeedNormalGo, {0, 0}, fast.second->Transform().SizeDelta());
        AddChoiceValue(lobby->SpeedNormalGo, "SpeedNormalLabel", "", true);
        lobby->SpeedFastGo = Platform::GameObject::Create("SpeedFastGo", fast.second);
        Place(lobby->SpeedFastGo, {0, 0}, fast.second->Transform().SizeDelta());
        AddChoiceValue(lobby->SpeedFastGo, "SpeedFastLabel", "", true);
        // The speed switch starts off, so the normal value is the one left showing.
        lobby->SpeedFastGo->SetActive(false);

        // Ways into a room: playing at once, offline or online, large; the rooms of one's own
        // choosing below them.
        lobby->CreateOfflineRoomButton =
            AddButton(screen, "CreateOfflineRoomButton", {-PlaySize.x / 2 - 15, PlayY}, PlaySize,
                      "OfflineRoomLabel", "");
        Emphasise(*lobby->CreateOfflineRoomButton);
        lobby->JoinRandomRoomButton =
            AddButton(screen, "JoinRandomRoomButton", {PlaySize.x / 2 + 15, PlayY}, PlaySize,
                      "JoinRandomRoomLabel", "");
        LabelOf(*lobby->JoinRandomRoomButton)->SetBold(true);
        lobby->CreateRoomButton = AddButton(screen, "CreateRoomButton", {-RoomStep, RoomsY},
                                            RoomButtonSize, "CreateRoomLabel", "");
        lobby->JoinRoomButton = AddButton(screen, "JoinRoomButton", {0, RoomsY}, RoomButtonSize,
                                          "JoinPrivateRoomLabel", "");
        scene.RoomsButton = AddButton(screen, "RoomsButton", {RoomStep, RoomsY}, RoomButtonSize,
                                      "PublicRoomsLabel", "");
        // These buttons are 54 high against 78 for the two above, so their captions get a smaller
        // font.
        for (Platform::Button* button :
             {lobby->CreateRoomButton, lobby->JoinRoomButton, scene.RoomsButton})
            LabelOf(*button)->SetFontSize(UI::Style::Small);

        lobby->VersionText = AddLabel(screen, "VersionLabel", {-560, -345}, {160, 26});
        lobby->VersionText->SetFontSize(UI::Style::Fine);
        lobby->VersionText->SetColor(UI::Style::MutedText);
        // AddLabel has just put the translating component on this object, so the lookup finds it.
        // The version goes in as the value of the translated text; setting the text directly would
        // bypass the translation.
        lobby->VersionText->Owner().GetComponent<Localization::TranslatableText>()->Value =
            Core::Lobby::GameVersion;

        // Between the player's card and the icons, while the room service is out of reach.
        lobby->DisconnectedNotification =
            Platform::GameObject::Create("DisconnectedNotification", screen);
        Place(lobby->DisconnectedNotification, NoticeAt, NoticeSize);
        UI::Style::Round(*lobby->DisconnectedNotification->AddComponent<Platform::Image>(),
                         UI::Style::Danger);
        AddLabel(lobby->DisconnectedNotification, "ConnectingLabel", {0, 0}, NoticeSize)
            ->SetFontSize(UI::Style::Small);
        lobby->DisconnectedNotification->SetActive(false);

        // Create dialog.
        auto* create = AddPanel(screen, "CreateRoomDialog", {700, 460});
        AddLabel(create, "CreateRoomLabel", {0, 180}, {600, 50});
        // Only the toggle is kept; the background picture that AddToggle also returns is not
        // needed here.
        lobby->CreatePublicRoomToggle = AddToggle(create, "CreatePublicRoomToggle", {0, 90},
                                                  {300, 50}, "PublicLabel", "", false)
                                            .first;
        lobby->CreatePrivateRoomInputField = AddInputField(create, "CreatePrivateRoomInputField",
                                                           {0, 10}, {400, 50}, "RoomNameLabel");
        lobby->CreateRoomErrText = AddText(create, "CreateRoomErrText", "", {0, -60}, {600, 40});
        // The error line starts empty and hidden, and takes up its place between the name field
        // and the buttons only when the lobby has something to report.
        lobby->CreateRoomErrText->Owner().SetActive(false);
        lobby->CreateRoomButton2 =
            AddButton(create, "CreateRoomButton2", {-120, -160}, {200, 60}, "CreateLabel", "");
        // Starts disabled, and nothing in this class enables it; that is up to the code that holds
        // the button through the lobby component. The join button below follows the same rule.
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
        // The title's lower edge is at 270 - 25 = 245 and the Close button's upper edge at -270 +
        // 30 = -240. A help panel 460 high covers -230 to 230 and fits between them.
        AddLabel(help, "HelpLabel", {0, 270}, {600, 50});
        std::vector<Platform::GameObject*> helpTexts;
        // Taken by reference, since the loop stores the help panel in the entry itself.
        for (Core::Lobby::GameChoice& choice : lobby->GameChoices) {
            // Dereferenced without a check: each name was copied from a definition in the same
            // list, so the search finds it.
            const Games::GameDefinition& game = *Games::GameDefinition::Find(choice.game);
            auto* panel = Platform::GameObject::Create(game.ObjectPrefix() + "Help", help);
            Place(panel, {0, 0}, HelpPanelSize);
            panel->AddComponent<Platform::Image>()->SetColor(UI::Style::Page);
            // The label is named after the game's help key plus "Label", which is how the
            // translating component knows which text to show. Renaming the object would change or
            // lose the text.
            Platform::Text* helpText = AddScrollingLabel(
                panel, std::string(Localization::Translate::NameOf(game.helpKey)) + "Label");
            helpTexts.push_back(&helpText->Owner());
            choice.help = panel;
        }
        AddCloseButton(help, {0, -270});
        lobby->HelpDialog = help;
        // Every opening starts at the first line.
        lobby->HelpButton->OnClick().Subscribe([helpTexts] {
            // The handler holds its own copy of the pointer list, since the local one is gone once
            // Build returns. Position zero is the top because AddScrollingText hangs each text
            // from the upper edge of its viewport.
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
        // Rows are 70 high, so five with their gaps take 5 x 70 + 4 x 10 = 390 of the 460
        // available; a sixth would bring it to 470.
        layout->SetSpacing(10);
        auto* noRooms = AddLabel(rooms, "NoPublicRoomsLabel", {0, 0}, {800, 50});
        AddCloseButton(rooms, {0, -270});
        // The pattern row lies among the real rows, but EntryTemplate makes it inactive, so it
        // does not show up as an empty room.
        Platform::GameObject* entryTemplate = EntryTemplate().Instantiate(entries);
        // The panel is still inactive, so the component can be added first and its fields set
        // after it, without it running in between.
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
        // Copied into locals for the handlers to capture. The scene object is itself a local that
        // is returned by value, so a handler holding a reference to it would be left dangling.
        UI::AvatarDialog* avatars = scene.Pickers.Avatars;
        UI::CountryDialog* countries = scene.Pickers.Countries;
        scene.AvatarButton->OnClick().Subscribe([avatars] { avatars->Show(); });
        scene.CountryButton->OnClick().Subscribe([countries] { countries->Show(); });

        // Screens last: activating it shows the lobby, whose creation connects.
        auto* screensObject = Platform::GameObject::Create("Screens");
        // Inactive while its two screens are filled in; an active object could start the component
        // before it knows what to show.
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
        // The template wraps a function that builds a fresh row under whatever parent it is given,
        // so each instance gets its own controls and its own pointers to them.
        return Platform::Template(
            [](Platform::GameObject* parent) {
                auto* object = Platform::GameObject::Create("RoomEntry", parent);
                object->SetActive(false);
                object->Transform().SetSizeDelta({800, 70});
                UI::Style::Round(*object->AddComponent<Platform::Image>(), UI::Style::Page);
                auto* entry = object->AddComponent<UI::RoomEntry>();
                entry->Status = AddText(object, "Status", "", {-300, 0}, {160, 50});
                entry->Status->SetColor(UI::Style::DarkText);
                for (int i = 0; i < MaxSeats; ++i) {
                    // Flags are 70 wide and 80 apart, with centres at -150, -70, 10 and 90. They
                    // end at 125, well before the join button, which begins at 220.
                    auto* flag = AddImage(object, "Country" + std::to_string(i),
                                          {-150.0f + 80.0f * static_cast<float>(i), 0}, {70, 46});
                    flag->Owner().SetActive(false);
                    // The position in this list equals the number in the object's name, so entry 2
                    // is "Country2", the third from the left.
                    entry->Countries.push_back(flag);
                }
                entry->Join = AddButton(object, "JoinButton", {300, 0}, {160, 56}, "JoinLabel", "");
                return object;
            },
            "RoomEntry");
    }

    // Makes a sprite that carries just a name, its other members left empty. Each call creates a
    // new object, so two sprites of one name are equal by name but not by pointer.
    static Platform::SpriteRef Named(const std::string& name) {
        return std::make_shared<Platform::Sprite>(Platform::Sprite{name, {}, {}});
    }

  private:
    // Sets position and size but leaves anchors and pivot alone. An object that has to stretch
    // with its parent needs those set as well, as AddScrollingText does.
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
        // Texts let taps through, so that a caption does not block the button or toggle beneath
        // it.
        label->SetRaycastTarget(false);
        return label;
    }

    // A label that shows the text of the key its name starts with.
    static Platform::Text* AddLabel(Platform::GameObject* parent, const std::string& name,
                                    Platform::Vec2 at, Platform::Vec2 size) {
        Platform::Text* label = AddText(parent, name, "", at, size);
        // The text is created empty and this component supplies it from the object's name, so the
        // name passed in is part of the behaviour and not just a tag.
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
        // On a stretched rectangle the size is the difference from the parent, so a negative one
        // insets it. A help panel of 1040 x 460 gets a viewport of 1008 x 428, 16 in from each
        // side.
        viewport->Transform().SetSizeDelta({-2 * margin, -2 * margin});
        // Transparent, but it takes the wheel and the drags.
        viewport->AddComponent<Platform::Image>()->SetColor(UI::Style::Clear);
        viewport->AddComponent<Platform::Mask>();
        Platform::Text* label = AddText(viewport, name, text, {0, 0}, {0, 0});
        Platform::RectTransform& t = label->Owner().Transform();
        // Anchored along the viewport's upper edge with the pivot at its top, the text takes its
        // width from the viewport and grows downwards. With a centred pivot a longer text would
        // push its first lines out of view.
        t.SetAnchorMin({0, 1});
        t.SetAnchorMax({1, 1});
        t.SetPivot({0.5f, 1});
        t.SetAnchoredPosition({0, 0});
        // The width is the viewport's less 16, that is 8 free on each side. The height of 0 is a
        // placeholder that the height fitter below replaces with what the text needs.
        t.SetSizeDelta({-margin, 0});
        label->SetColor(UI::Style::DarkText);
        label->SetFontSize(UI::Style::Small);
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
    // A game's name: the label of its text ("SdmLabel"), or its fixed text ("RemText").
    static Platform::Text* AddGameName(Platform::GameObject* parent,
                                       const Games::GameDefinition& game, Platform::Vec2 at,
                                       Platform::Vec2 size) {
        // A game has either a translation key for its name or a fixed text. The fixed one goes on
        // an object whose name ends in "Text", so it is not taken for a translated label.
        if (const auto key = game.lobby.key)
            return AddLabel(parent, std::string(Localization::Translate::NameOf(*key)) + "Label",
                            at, size);
        return AddText(parent, game.ObjectPrefix() + "Text", std::string(game.lobby.text), at,
                       size);
    }

    static void AddCaption(Platform::GameObject* parent, const std::string& labelName,
                           const std::string& text, Platform::Vec2 size) {
        // An empty label name means no caption at all. LabelOf then finds no text on such a
        // button, so do not use it there.
        if (labelName.empty())
            return;
        // When the name yields a key, the `text` argument is ignored, which is why callers with
        // translated captions pass an empty string.
        if (Localization::TranslatableText::KeyFromObjectName(labelName))
            AddLabel(parent, labelName, {0, 0}, size);
        else
            AddText(parent, labelName, text, {0, 0}, size);
    }

    // A picture that takes taps, as a button on its own object.
    static Platform::Button* MakeTappable(Platform::Image* image) {
        // Without this the picture would let taps pass through and the button would not receive
        // them.
        image->SetRaycastTarget(true);
        auto* button = image->Owner().AddComponent<UI::StyledButton>();
        button->SetTargetGraphic(image);
        return button;
    }

    static Platform::Button* AddButton(Platform::GameObject* parent, const std::string& name,
                                       Platform::Vec2 at, Platform::Vec2 size,
                                       const std::string& labelName, const std::string& text) {
        auto* object = Platform::GameObject::Create(name, parent);
        Place(object, at, size);
        auto* image = object->AddComponent<Platform::Image>();
        UI::Style::Round(*image, UI::Style::Button);
        auto* button = object->AddComponent<UI::StyledButton>();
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
        UI::Style::Round(*image, UI::Style::Toggle);
        // The mark sits 15 in from the left edge: on a toggle 300 wide its centre is at -135,
        // covering -145 to -125.
        auto* check = AddImage(object, "Checkmark", {-size.x / 2 + 15, 0}, {20, 20});
        check->SetColor(UI::Style::Mark);
        auto* toggle = object->AddComponent<Platform::Toggle>();
        toggle->SetColors(UI::Style::ControlStates());
        toggle->SetTargetGraphic(image);
        toggle->SetGraphic(check);
        // Sets the starting state without calling change handlers, so building a toggle does not
        // count as a choice by the player.
        toggle->SetIsOnWithoutNotify(on);
        AddCaption(object, labelName, text, size);
        return {toggle, image};
    }

    static void AddTitle(Platform::Text* title) {
        title->SetFontSize(UI::Style::Display);
        title->SetBold(true);
        title->SetColor(UI::Style::LightText);
    }

    // One game as a large choice: three of its cards fanned over its name, framed in gold while
    // chosen.
    static Platform::Toggle* AddGameTile(Platform::GameObject* parent,
                                         const Games::GameDefinition& game, Platform::Vec2 at,
                                         bool on) {
        const auto& hand = game.lobby.hand;
        auto* object = Platform::GameObject::Create(game.ObjectPrefix() + "Toggle", parent);
        Place(object, at, TileSize);
        // The frame, face and cards ignore taps, so this transparent picture, as large as the
        // tile, is what catches them.
        auto* hit = object->AddComponent<Platform::Image>();
        hit->SetColor(UI::Style::Clear);
        // Serves as the toggle's mark: the gold shows while the tile is on. The face, made next,
        // lies over it and is 12 smaller each way, which leaves a gold border 6 wide. Swapping the
        // two would cover the face.
        auto* frame = AddImage(object, "Checkmark", {0, 0}, TileSize);
        UI::Style::Round(*frame, UI::Style::Gold, UI::Style::Corner + 4);
        auto* face = AddImage(object, "Face", {0, 0}, {TileSize.x - 12, TileSize.y - 12});
        UI::Style::Round(*face, UI::Style::Panel);
        // May be null when no pictures are loaded; the cards are then still made and placed, but
        // get no sprite.
        const Core::Sprites* sprites = Platform::GameObject::FindObjectOfType<Core::Sprites>();
        for (std::size_t k = 0; k < hand.size(); ++k) {
            // Worked out for three cards, with the middle one as zero. For k = 0, 1, 2 the turn is
            // -14, 0 and 14, x is -28, 0 and 28, and y is 33, 40 and 33. The rotation takes the
            // opposite sign, since positive angles turn counterclockwise and the left card must
            // lean left.
            const float turn = 14.0f * (static_cast<float>(k) - 1);
            auto* card = AddImage(object, "Card" + std::to_string(k),
                                  {28.0f * (static_cast<float>(k) - 1), 40 - std::abs(turn) / 2},
                                  TileCardSize);
            card->Owner().Transform().SetLocalRotation(Platform::Quat::FromEulerZ(-turn));
            if (sprites != nullptr)
                card->SetSprite(sprites->GetCard(hand[k].suit, hand[k].rank));
        }
        Platform::Text* name = AddGameName(object, game, {0, -88}, {TileSize.x - 24, 50});
        name->SetBold(true);
        auto* toggle = object->AddComponent<Platform::Toggle>();
        toggle->SetColors(UI::Style::ControlStates());
        toggle->SetTargetGraphic(face);
        toggle->SetGraphic(frame);
        toggle->SetIsOnWithoutNotify(on);
        return toggle;
    }

    // A switch of the room's settings: its name at the left, what it is set to on a lighter
    // field at the right (the returned object, where the values go).
    static std::pair<Platform::Toggle*, Platform::GameObject*> AddChoice(
        Platform::GameObject* parent, const std::string& name, Platform::Vec2 at,
        const std::string& caption, bool on) {
        auto* object = Platform::GameObject::Create(name, parent);
        Place(object, at, ChoiceSize);
        auto* image = object->AddComponent<Platform::Image>();
        UI::Style::Round(*image, UI::Style::Panel);
        // Splits the 330 wide control: the caption is 330 - 130 - 20 = 180 wide and covers -155 to
        // 25, while the value field covers 29 to 159, 6 from the right edge.
        constexpr float valueWidth = 130;
        AddLabel(object, caption, {-valueWidth / 2, 0},
                 {ChoiceSize.x - valueWidth - 20, ChoiceSize.y})
            ->SetFontSize(UI::Style::Label);
        auto* value = AddImage(object, "Value", {ChoiceSize.x / 2 - valueWidth / 2 - 6, 0},
                               {valueWidth, ChoiceSize.y - 12});
        UI::Style::Round(*value, UI::Style::Button, 8);
        // Has no mark of its own, unlike the other toggles. Its state is seen from which value
        // object is active, so whoever changes the toggle must switch those objects too.
        auto* toggle = object->AddComponent<Platform::Toggle>();
        toggle->SetColors(UI::Style::ControlStates());
        toggle->SetTargetGraphic(image);
        toggle->SetIsOnWithoutNotify(on);
        return {toggle, &value->Owner()};
    }

    static Platform::Text* AddChoiceValue(Platform::GameObject* value, const std::string& name,
                                          const std::string& text, bool translated = false) {
        // Fills the field it is placed in, so the parent must have its size before this is called.
        // With `translated` set, `text` is not used.
        const Platform::Vec2 size = value->Transform().SizeDelta();
        Platform::Text* label = translated ? AddLabel(value, name, {0, 0}, size)
                                           : AddText(value, name, text, {0, 0}, size);
        label->SetFontSize(UI::Style::Label);
        label->SetBold(true);
        return label;
    }

    // The lobby's first choice: gold, with dark bold text.
    static void Emphasise(Platform::Button& button) {
        // Relies on AddButton putting the background picture on the button's own object.
        button.Owner().GetComponent<Platform::Image>()->SetColor(UI::Style::Accent);
        Platform::Text* label = LabelOf(button);
        label->SetColor(UI::Style::DarkText);
        label->SetBold(true);
    }

    static Platform::Text* LabelOf(const Platform::Button& button) {
        // The argument includes inactive objects in the search. The lobby is still inactive while
        // Build styles its captions, and without it they would not be found.
        return button.Owner().GetComponentInChildren<Platform::Text>(true);
    }

    static Platform::InputField* AddInputField(Platform::GameObject* parent,
                                               const std::string& name, Platform::Vec2 at,
                                               Platform::Vec2 size,
                                               const std::string& placeholderName) {
        auto* object = Platform::GameObject::Create(name, parent);
        Place(object, at, size);
        auto* image = object->AddComponent<Platform::Image>();
        UI::Style::Round(*image, UI::Style::Field, 8);
        auto* field = object->AddComponent<Platform::InputField>();
        field->SetTargetGraphic(image);
        Platform::Text* text = AddText(object, "Text", "", {0, 0}, size);
        text->SetColor(UI::Style::DarkText);
        field->SetTextComponent(text);
        // The hint lies in the same place and size as the typed text. It is a translated label, so
        // its object name decides what it says.
        Platform::Text* placeholder = AddLabel(object, placeholderName, {0, 0}, size);
        placeholder->SetColor(UI::Style::HintText);
        field->SetPlaceholder(placeholder);
        return field;
    }

    // A panel of the lobby: closed by Escape, closed when the screen changes, hidden at first.
    static Platform::GameObject* AddPanel(Platform::GameObject* parent, const std::string& name,
                                          Platform::Vec2 size) {
        auto* panel = Platform::GameObject::Create(name, parent);
        Place(panel, {0, 0}, size);
        panel->SetTag(Core::Screens::CustomModalTag);
        UI::Style::Round(*panel->AddComponent<Platform::Image>(), UI::Style::Panel);
        panel->AddComponent<UI::HideObjectOnEscape>();
        // Hidden before the caller adds its contents, so whatever is put into the panel stays
        // asleep until it is first opened.
        panel->SetActive(false);
        return panel;
    }

    static void AddCloseButton(Platform::GameObject* panel, Platform::Vec2 at) {
        auto* close = AddButton(panel, "CloseButton", at, {200, 60}, "CloseLabel", "");
        // Hides the panel without destroying it, so the pointer the handler holds stays good and
        // the panel can be opened again. Nothing is reset here: typed text and toggles stay as
        // they were left.
        close->OnClick().Subscribe([panel] { panel->SetActive(false); });
    }
};

}  // namespace App
