#pragma once

// The room screen, built headless: used by the program, the simulator and the tests. Header
// only, so that every program can include it without a library of its own.
//
//   App::RoomScene scene = App::RoomScene::Build();
//   scene.AddSocialPanels();   // chat, gifts, the team games' seat picker (optional)
//   Games::GameBase* game = scene.AddGame(*Games::GameDefinition::Find(Core::GameName::Cre));
//   scene.Open();   // when the room service reports the room joined
//
// Without the social panels a joiner of a four-player team room takes the first free seat, as
// the simulator's clients do.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/scene/chat_panel.hpp"
#include "app/scene/gift_panel.hpp"
#include "app/scene/icon_button.hpp"
#include "app/scene/result_panel_view.hpp"
#include "app/scene/sound_pictures.hpp"
#include "app/scene/team_panel.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/card_stack_count.hpp"
#include "cards/hand_fan.hpp"
#include "cards/messy_stack.hpp"
#include "cards/spread_stack.hpp"
#include "core/game_name.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "core/rum.hpp"
#include "core/sprites.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/game_object.hpp"
#include "engine/prefs.hpp"
#include "engine/scene.hpp"
#include "engine/template.hpp"
#include "engine/templates.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "games/game_base.hpp"
#include "games/game_definition.hpp"
#include "games/team_game_base.hpp"
#include "localization/action_label.hpp"
#include "localization/translatable_text.hpp"
#include "ui/last_play_notice.hpp"
#include "ui/seat_marker.hpp"
#include "ui/style.hpp"
#include "ui/styled_button.hpp"
#include "ui/taken_cards_view.hpp"
#include "ui/timer.hpp"
#include "ui/waiting_room.hpp"

namespace App {

class RoomScene {
  public:
    // A card in a hand, in the card pictures' 2.5 : 3.5; a card stretches over the rectangle of
    // the pile it lies in, so each pile's size is its cards' size.
    static constexpr Platform::Vec2 CardSize{70, 98};
    // The deck, the board and the team piles: larger, read from across the table.
    static constexpr Platform::Vec2 PileCardSize{90, 126};
    // The local hand is scaled up by the game; the others are drawn small.
    static constexpr float OtherHandScale = 0.65f;
    static constexpr Platform::Vec2 AltActionSize{220, 60};
    static constexpr float StateFrame = 5;
    static constexpr float TimerSize = 80;
    // Beside the alternative-action button: the controls of the local player's turn together,
    // measured from the middle of the window's lower edge.
    static constexpr Platform::Vec2 TimerAt{480, 250};
    static constexpr Platform::Vec2 AltActionAt{480, 160};
    // How long a hand's row may grow, in table units: the local one between its player's box
    // and the turn's controls, the others clear of the boxes and the board.
    static constexpr float LocalHandLength = 720;
    static constexpr float OppositeHandLength = 400;
    static constexpr float SideHandLength = 300;
    // The local hand's playable cards stand this far out of the row (in the hand's units).
    static constexpr float PlayableLift = 12;
    static constexpr Platform::Vec2 DeckAt{-150, 20};
    static constexpr Platform::Vec2 BoardAt{80, 20};
    // Tablanet: the deck at the left, the board's area between the hands of every seat.
    static constexpr Platform::Vec2 SpreadDeckAt{-230, 20};
    static constexpr Platform::Vec2 SpreadBoardAt{55, 5};
    static constexpr Platform::Vec2 SpreadBoardSize{420, 290};
    static constexpr Platform::Vec2 MarkerSize{56, 30};
    // The exit and sound icons in the upper right corner.
    static constexpr Platform::Vec2 IconSize{96, 80};

    Platform::GameObject* Canvas = nullptr;  // root canvas, 1280 x 720 reference
    Platform::GameObject* Screen = nullptr;  // "Room": inactive until Open()
    Core::Rum* Rum = nullptr;
    std::array<Platform::GameObject*, 4> Seats{};
    UI::Timer* Timer = nullptr;
    Platform::Button* AltActionButton = nullptr;
    Platform::Button* ExitButton = nullptr;
    Platform::Button* AddBotButton = nullptr;
    // Sorts the local hand by suit and rank, or shows it in the order dealt.
    Platform::Button* SortButton = nullptr;
    Platform::Toggle* SoundToggle = nullptr;
    Platform::Text* RoomText = nullptr;
    UI::ResultPanel* Results = nullptr;
    // Built by AddSocialPanels; empty until then.
    ChatPanel Chat;
    GiftPanel Gifts;
    TeamPanel Teams;

    // Builds the room screen in the current engine and registers the "Card" template.
    static RoomScene Build(const SoundPictures& pictures = {}) {
        RegisterCardTemplate();
        RoomScene scene;
        scene.Canvas = Platform::GameObject::Create("RoomCanvas");
        scene.Canvas->AddComponent<Platform::Canvas>();
        auto* scaler = scene.Canvas->AddComponent<Platform::CanvasScaler>();
        scaler->SetReferenceResolution(Platform::Scene::kReferenceCanvasSize);
        // Another aspect gives the table more room on one axis; the seats and the buttons keep
        // to the window's edges.
        scaler->SetScreenMatch(Platform::CanvasScaler::Match::Expand);
        scene.Canvas->Transform().SetSizeDelta(Platform::Scene::kReferenceCanvasSize);

        scene.Screen = Platform::GameObject::Create("Room", scene.Canvas);
        scene.Screen->SetActive(false);
        scene.Screen->Transform().ResetRect();
        auto* felt = scene.Screen->AddComponent<Platform::Image>();
        felt->SetSprite(Named("table_felt"));  // the cloth, under every table and seat
        felt->SetRaycastTarget(false);

        for (int i = 0; i < 4; ++i) {
            auto* seat = Platform::GameObject::Create("Seat" + std::to_string(i), scene.Screen);
            PinToEdge(*seat, SeatEdge[static_cast<size_t>(i)], SeatAt[static_cast<size_t>(i)]);
            seat->Transform().SetSizeDelta({240, 120});
            scene.Seats[static_cast<size_t>(i)] = seat;
        }

        scene.Timer = AddTimer(scene.Screen);

        scene.AltActionButton = AddButton(scene.Screen, "AltActionButton", {}, "");
        PinToEdge(scene.AltActionButton->Owner(), {0.5f, 0}, AltActionAt);
        scene.AltActionButton->Transform().SetSizeDelta(AltActionSize);
        Platform::Text* altLabel = LabelOf(*scene.AltActionButton);
        altLabel->SetFontSize(UI::Style::Small);
        altLabel->Owner().AddComponent<Localization::ActionLabel>();
        scene.AltActionButton->Owner().SetActive(false);
        scene.ExitButton =
            IconButton::Make(scene.Screen, "ExitButton", {}, IconSize, "exit", "ExitLabel");
        PinToEdge(scene.ExitButton->Owner(), {1, 1}, {-IconSize.x / 2 - 8, -IconSize.y / 2 - 8});
        scene.SortButton = AddSortButton(scene.Screen);
        scene.AddBotButton = AddButton(scene.Screen, "AddBotButton", {0, 0}, "", "AddBotLabel");
        scene.AddBotButton->Transform().SetSizeDelta({340, 60});
        scene.AddBotButton->Owner().SetActive(false);

        auto [soundToggle, soundImage] = IconButton::Sound(scene.Screen, {}, IconSize, false);
        PinToEdge(soundToggle->Owner(), {1, 1}, {-IconSize.x * 1.5f - 16, -IconSize.y / 2 - 8});
        scene.SoundToggle = soundToggle;

        scene.RoomText = AddText(scene.Screen, "RoomText", "");
        PinToEdge(scene.RoomText->Owner(), {0, 1}, {140, -40});

        scene.Results = ResultPanelView::Build(scene.Screen);
        AddLastPlayNotice(scene.Screen);
        // Under the bot button it is about.
        AddWaitingRoom(scene.Screen)
            ->SetSiblingIndex(scene.AddBotButton->Owner().GetSiblingIndex());

        scene.Rum = scene.Screen->AddComponent<Core::Rum>();
        scene.Rum->PlayerTemplate = PlayerTemplate();
        scene.Rum->ExitButton = scene.ExitButton;
        scene.Rum->AddBotButton = scene.AddBotButton;
        scene.Rum->SoundToggle = scene.SoundToggle;
        scene.Rum->SoundImage = soundImage;
        scene.Rum->VolumeUpSprite = pictures.Up();
        scene.Rum->VolumeMuteSprite = pictures.Mute();
        scene.Rum->RoomText = scene.RoomText;
        return scene;
    }

    // Adds a game's table (inactive) with its controller (disabled), "Deck", "Board" and, for
    // the team games, "Pile0" and "Pile1", then the game's own parts, and hands it to the room
    // controller. Call before Open().
    Games::GameBase* AddGame(const Games::GameDefinition& definition) {
        Games::GameBase* game =
            AddTable(definition.name, std::string(definition.tableName), definition.board,
                     [&](Platform::GameObject& table) { return definition.addController(table); });
        definition.buildTable({*game, *Canvas});
        return game;
    }

    // The same for a controller of the caller's own under any table name (tests' tables).
    template <class TGame>
    TGame* AddGame(Core::GameName name, const std::string& tableName) {
        static_assert(std::is_base_of_v<Games::GameBase, TGame>);
        const Games::GameDefinition* game = Games::GameDefinition::Find(name);
        const Games::BoardLayout board = game ? game->board : Games::BoardLayout::Heap;
        return static_cast<TGame*>(
            AddTable(name, tableName, board,
                     [](Platform::GameObject& table) { return table.AddComponent<TGame>(); }));
    }

    // The chat (on the room screen, so it closes with it), the gift dialog and the team dialog
    // (on the canvas, over everything). The team dialog becomes the seat picker of every team
    // game, added before or after. Build the pictures (PlaceholderSprites or the real ones)
    // first: the gift dialog makes its toggles from them when it first opens. Once per scene.
    void AddSocialPanels() {
        if (Chat.Chat != nullptr)
            return;
        Chat = ChatPanel::Build(Screen);
        Gifts = GiftPanel::Build(Canvas);
        Teams = TeamPanel::Build(Canvas);
        for (Games::TeamGameBase* game : _teamGames)
            Teams.AttachTo(*game);
    }

    // Shows the room screen (the room controller takes over from here).
    void Open() { Screen->SetActive(true); }
    void Close() { Screen->SetActive(false); }

    // Placeholder pictures under the names the room uses: 52 faces, the back, avatars
    // "avatar0".."avatar9", countries "si", "hr", "rs", "ro", gifts "gift0".."gift3".
    static Core::Sprites& PlaceholderSprites() {
        Core::Sprites* sprites = Platform::GameObject::FindObjectOfType<Core::Sprites>();
        if (sprites == nullptr) {
            auto* object = Platform::GameObject::Create("Sprites");
            object->SetSurvivesScreenChange(true);
            sprites = object->AddComponent<Core::Sprites>();
        }
        sprites->Cards.clear();
        for (int i = 0; i < 52; ++i)
            sprites->Cards.push_back(Named((i < 10 ? "card0" : "card") + std::to_string(i)));
        sprites->CardBack = Named("back");
        sprites->Avatars.clear();
        for (int i = 0; i < 10; ++i)
            sprites->Avatars.push_back(Named("avatar" + std::to_string(i)));
        sprites->Countries = {Named("si"), Named("hr"), Named("rs"), Named("ro")};
        sprites->Gifts.clear();
        for (int i = 0; i < 4; ++i)
            sprites->Gifts.push_back(Named("gift" + std::to_string(i)));
        sprites->BuildLookups();
        return *sprites;
    }

    // The "Card" template: an inactive card object (it reads its name on activation).
    static void RegisterCardTemplate() {
        Platform::Templates::Register("Card", [](Platform::GameObject* parent) {
            auto* object = Platform::GameObject::Create("Card", parent);
            object->SetActive(false);
            object->Transform().SetSizeDelta(CardSize);
            object->AddComponent<Platform::Image>();
            object->AddComponent<Cards::Card>();
            return object;
        });
    }

    // One hand pile, inactive, made under a seated player: one card's rectangle, which every
    // card in it takes, the cards overlapping side by side in a row centred on it. Where the row
    // lies follows the player's seat: the local hand along the bottom, the one opposite below
    // its player, the side hands turned to run up and down inside theirs.
    static Platform::Template HandTemplate() {
        return Platform::Template(
            [](Platform::GameObject* parent) {
                auto* object = Platform::GameObject::Create("Hand", parent);
                object->SetActive(false);
                const Platform::GameObject* seat = parent != nullptr ? parent->Parent() : nullptr;
                const size_t at = SeatIndex(seat != nullptr ? seat->Name() : "");
                object->Transform().SetAnchoredPosition(HandAt[at] - SeatOnTable[at]);
                object->Transform().SetLocalRotation(Platform::Quat::FromEulerZ(at == 1   ? -90.0f
                                                                                : at == 3 ? 90.0f
                                                                                          : 0.0f));
                if (at != 0)
                    object->Transform().SetLocalScale({OtherHandScale, OtherHandScale, 1});
                object->Transform().SetSizeDelta(CardSize);
                auto* fan = object->AddComponent<Cards::HandFan>();
                fan->Step = CardSize.x / 2;
                fan->MaxLength = at == 0   ? LocalHandLength
                                 : at == 2 ? OppositeHandLength
                                           : SideHandLength;
                if (at == 0)
                    fan->Lift = PlayableLift;
                object->AddComponent<Cards::CardStack>();
                return object;
            },
            "Hand");
    }

    // One seat's player: name, score, turn marker, avatar, country, offline picture, the
    // replace-with-bot and gift buttons and the gift row.
    static Platform::Template PlayerTemplate() {
        return Platform::Template(
            [](Platform::GameObject* parent) {
                auto* object = Platform::GameObject::Create("Player", parent);
                object->SetActive(false);
                object->Transform().SetSizeDelta({240, 120});
                auto* state = Platform::GameObject::Create("StateImage", object)
                                  ->AddComponent<Platform::Image>();
                state->Owner().Transform().ResetRect();
                UI::Style::Round(*state, UI::Style::Veil);
                // The state colours (on turn, winner) show as the box's frame: the texts lie
                // on a dark panel inside it, readable in every state.
                auto* panel = Platform::GameObject::Create("Panel", object);
                panel->Transform().ResetRect();
                panel->Transform().SetSizeDelta({-2 * StateFrame, -2 * StateFrame});
                auto* panelImage = panel->AddComponent<Platform::Image>();
                UI::Style::Round(*panelImage, UI::Style::SeatPanel,
                                 UI::Style::Corner - StateFrame / 2);
                panelImage->SetRaycastTarget(false);
                auto* player = object->AddComponent<Core::Player>();
                player->StateImage = state;
                // Two rows from the box's lower left corner: avatar, score and gift button on
                // top, flag and name below. The local player's pictures are moved to the same
                // corner-relative places, so every box reads alike.
                player->AvatarImage = AddImage(object, "AvatarImage", {0, 70});
                player->OfflineImage = AddImage(object, "OfflineImage", {0, 70});
                player->OfflineImage->SetSprite(Named("offline"));
                player->OfflineImage->SetPreserveAspect(true);
                player->OfflineImage->Owner().SetActive(false);
                player->CountryImage = AddImage(object, "CountryImage", {30, 20});
                player->CountryImage->Owner().Transform().SetSizeDelta({42, 28});
                player->CountryImage->SetPreserveAspect(true);
                player->ScoreText = AddText(object, "ScoreText", "");
                FromCorner(player->ScoreText->Owner(), {65, 70}, {110, 40});
                player->NameText = AddText(object, "NameText", "");
                FromCorner(player->NameText->Owner(), {76, 20}, {160, 40});
                player->NameText->SetFontSize(UI::Style::Small);
                player->GiftButton = AddButton(object, "GiftButton", {180, 70}, "");
                FromCorner(player->GiftButton->Owner(), {180, 70}, {56, 50});
                player->GiftText = AddText(object, "GiftText", "");
                // Received gifts lie over the gift button and move with it, sharing its width,
                // so that they stay inside the box (and the window) however many they are.
                auto* gifts =
                    Platform::GameObject::Create("GiftParent", &player->GiftButton->Owner());
                gifts->Transform().ResetRect();
                auto* row = gifts->AddComponent<Platform::HorizontalLayoutGroup>();
                row->SetSpacing(2);
                row->SetControlChildSize(true, true);
                player->GiftParent = gifts;
                player->TurnMarker =
                    AddMarker(object, "TurnMarker", UI::Style::TurnMark, "\u25BC", "\u25B6");
                player->WinnerMarker =
                    AddMarker(object, "WinnerMarker", UI::Style::Gold, "\u2605", "\u2605");
                // Shown to the master client over a departed player's score and gift button,
                // last so that it takes the taps there; the name and the offline picture stay
                // in sight.
                player->ReplaceWithBotButton =
                    AddButton(object, "ReplaceWithBotButton", {0, 0}, "", "ReplaceWithBotLabel");
                FromCorner(player->ReplaceWithBotButton->Owner(), {62, 70}, {176, 54});
                LabelOf(*player->ReplaceWithBotButton)->SetFontSize(UI::Style::Caption);
                object->SetActive(true);
                return object;
            },
            "Player");
    }

  private:
    Games::GameBase* AddTable(
        Core::GameName name, const std::string& tableName, Games::BoardLayout layout,
        const std::function<Games::GameBase*(Platform::GameObject&)>& controller) {
        auto* table = Platform::GameObject::Create(tableName, Screen);
        table->SetActive(false);
        table->Transform().ResetRect();
        table->SetAsFirstSibling();  // under the seats and buttons

        const bool spread = layout == Games::BoardLayout::Spread;
        auto* deck =
            AddPile<Cards::CardStack>(table, "Deck", spread ? SpreadDeckAt : DeckAt, false);
        Cards::CardStack* board = nullptr;
        if (spread) {
            auto* spreadBoard = AddPile<Cards::SpreadStack>(table, "Board", SpreadBoardAt, true);
            spreadBoard->Transform().SetSizeDelta(SpreadBoardSize);
            spreadBoard->CardSize = PileCardSize;
            board = spreadBoard;
        } else {
            board = AddPile<Cards::MessyStack>(table, "Board", BoardAt, true);
        }

        Games::GameBase* game = controller(*table);
        game->SetEnabled(false);
        game->Deck = deck;
        game->Board = board;
        game->HandTemplate = HandTemplate();
        game->Timer = Timer;
        game->AltActionButton = AltActionButton;
        game->Results = Results;
        if (auto* team = dynamic_cast<Games::TeamGameBase*>(game)) {
            team->FirstPile = AddPile<Cards::MessyStack>(table, "Pile0", {-410, -140}, false);
            team->SecondPile = AddPile<Cards::MessyStack>(table, "Pile1", {-300, 230}, false);
            // The local team's pile is the lower one (the game swaps them); the score under each.
            for (auto* pile : {team->FirstPile, team->SecondPile}) {
                pile->Text = AddText(&pile->Owner(), "Score", "");
                pile->Text->Owner().Transform().SetAnchoredPosition({0, -PileCardSize.y / 2 - 20});
            }
            // The cards the rules make public again: the last trick, the last capture.
            team->TakenCards = UI::TakenCardsView::Build(
                *table, spread ? Localization::Translate::Translation::LastCapture
                               : Localization::Translate::Translation::LastTrick);
            _teamGames.push_back(team);
            if (Teams.Dialog != nullptr)
                Teams.AttachTo(*team);
        }
        AddDeckCount(*table, *deck);
        Rum->GameControllers[name] = game;
        return game;
    }

    std::vector<Games::TeamGameBase*> _teamGames;

    // Seat0 is the local player's (bottom left); Seat1 left, Seat2 opposite, Seat3 right. Each
    // is measured from the point of the window's edge it keeps to.
    static constexpr std::array<Platform::Vec2, 4> SeatEdge{
        {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}}};
    static constexpr std::array<Platform::Vec2, 4> SeatAt{
        {{-500, 60}, {120, 0}, {0, -60}, {-120, 0}}};
    // Where each seat lies on the reference table (1280 x 720, origin in the middle).
    static constexpr std::array<Platform::Vec2, 4> SeatOnTable{
        {{-500, -300}, {-520, 0}, {0, 300}, {520, 0}}};
    // Where each seat's hand is centred on the table.
    static constexpr std::array<Platform::Vec2, 4> HandAt{
        {{0, -245}, {-320, 0}, {0, 190}, {320, 0}}};

    // "Seat2" is 2; anything else counts as the local seat.
    static size_t SeatIndex(const std::string& name) {
        if (name.size() == 5 && name.rfind("Seat", 0) == 0 && name[4] >= '0' && name[4] <= '3')
            return static_cast<size_t>(name[4] - '0');
        return 0;
    }

    static Platform::SpriteRef Named(const std::string& name) {
        return std::make_shared<Platform::Sprite>(Platform::Sprite{name, {}, {}});
    }

    static Platform::Text* AddText(Platform::GameObject* parent, const std::string& name,
                                   const std::string& text) {
        auto* object = Platform::GameObject::Create(name, parent);
        object->Transform().SetSizeDelta({160, 40});
        auto* label = object->AddComponent<Platform::Text>();
        label->SetText(text);
        label->SetRaycastTarget(false);
        return label;
    }

    // Anchors an object to a point of its parent's edge (0 0 lower left, 1 1 upper right) and
    // places it `at` from there.
    static void PinToEdge(Platform::GameObject& object, Platform::Vec2 edge, Platform::Vec2 at) {
        object.Transform().SetAnchorMin(edge);
        object.Transform().SetAnchorMax(edge);
        object.Transform().SetAnchoredPosition(at);
    }

    // Places a child of a player box by its left edge's middle, measured from the box's lower
    // left corner.
    static void FromCorner(Platform::GameObject& object, Platform::Vec2 at, Platform::Vec2 size) {
        object.Transform().SetAnchorMin({0, 0});
        object.Transform().SetAnchorMax({0, 0});
        object.Transform().SetPivot({0, 0.5f});
        object.Transform().SetAnchoredPosition(at);
        object.Transform().SetSizeDelta(size);
    }

    static Platform::Image* AddImage(Platform::GameObject* parent, const std::string& name,
                                     Platform::Vec2 at) {
        auto* object = Platform::GameObject::Create(name, parent);
        FromCorner(*object, at, {60, 60});
        auto* image = object->AddComponent<Platform::Image>();
        image->SetRaycastTarget(false);
        return image;
    }

    // A button with a label object named labelName: one named after a translation key
    // ("AddBotLabel") shows that key's text in the current language.
    static Platform::Button* AddButton(Platform::GameObject* parent, const std::string& name,
                                       Platform::Vec2 at, const std::string& label,
                                       const std::string& labelName = "Label") {
        auto* object = Platform::GameObject::Create(name, parent);
        object->Transform().SetAnchoredPosition(at);
        object->Transform().SetSizeDelta({120, 50});
        auto* image = object->AddComponent<Platform::Image>();
        UI::Style::Round(*image, UI::Style::Button);
        auto* button = object->AddComponent<UI::StyledButton>();
        button->SetTargetGraphic(image);
        Platform::Text* text = AddText(object, labelName, label);
        text->Owner().Transform().ResetRect();
        if (Localization::TranslatableText::KeyFromObjectName(labelName))
            text->Owner().AddComponent<Localization::TranslatableText>();
        return button;
    }

    // The sorting switch in the lower right corner, lit while the hand is sorted; the choice is
    // kept and applies to the next hands too.
    static Platform::Button* AddSortButton(Platform::GameObject* screen) {
        Platform::Button* button = AddButton(screen, "SortButton", {}, "", "SortHandLabel");
        PinToEdge(button->Owner(), {1, 0}, {-80, 40});
        button->Transform().SetSizeDelta({140, 50});
        auto* image = button->Owner().GetComponent<Platform::Image>();
        auto paint = [image] {
            image->SetColor(Platform::Prefs::GetInt(Cards::HandFan::PrefsSort, 0) != 0
                                ? UI::Style::ButtonOn
                                : UI::Style::Button);
        };
        button->OnClick().Subscribe([paint] {
            const bool sort = Platform::Prefs::GetInt(Cards::HandFan::PrefsSort, 0) == 0;
            Platform::Prefs::SetInt(Cards::HandFan::PrefsSort, sort ? 1 : 0);
            if (Core::Player* me = Core::RoomTable::Me(); me != nullptr && me->Hand != nullptr)
                if (auto* fan = me->Hand->Owner().GetComponent<Cards::HandFan>())
                    fan->SetSort(sort);
            paint();
        });
        paint();
        return button;
    }

    // Who just played what, in the upper left corner under the room's name, clear of the seats
    // and the team piles.
    static void AddLastPlayNotice(Platform::GameObject* screen) {
        auto* notice = screen->AddComponent<UI::LastPlayNotice>();
        auto* panel = Platform::GameObject::Create("LastPlay", screen);
        PinToEdge(*panel, {0, 1}, {150, -95});
        panel->Transform().SetSizeDelta({260, 44});
        auto* backing = panel->AddComponent<Platform::Image>();
        UI::Style::Round(*backing, UI::Style::Page);
        backing->SetRaycastTarget(false);
        notice->Who = AddText(panel, "LastPlayWho", "");
        notice->Who->Owner().Transform().SetAnchoredPosition({-40, 0});
        notice->Who->Owner().Transform().SetSizeDelta({160, 40});
        notice->Who->SetFontSize(UI::Style::Small);
        notice->Who->SetColor(UI::Style::DarkText);
        notice->What = AddText(panel, "LastPlayCard", "");
        notice->What->Owner().Transform().SetAnchoredPosition({85, 0});
        notice->What->Owner().Transform().SetSizeDelta({70, 40});
        notice->What->SetFontSize(UI::Style::Body);
        notice->What->SetBold(true);
        notice->Panel = panel;
        panel->SetActive(false);
    }

    // What the room waits for, over the bot button in the middle of the table.
    static Platform::GameObject* AddWaitingRoom(Platform::GameObject* screen) {
        auto* waiting = screen->AddComponent<UI::WaitingRoom>();
        waiting->GameTitle = &Games::GameDefinition::Title;
        auto* panel = Platform::GameObject::Create("WaitingPanel", screen);
        panel->Transform().SetAnchoredPosition({0, 40});
        panel->Transform().SetSizeDelta({720, 300});
        auto* backing = panel->AddComponent<Platform::Image>();
        UI::Style::Round(*backing, UI::Style::Veil);
        backing->SetRaycastTarget(false);
        auto line = [panel](const std::string& name, float y, int size, bool bold) {
            Platform::Text* text = AddText(panel, name, "");
            text->Owner().Transform().SetAnchoredPosition({0, y});
            text->Owner().Transform().SetSizeDelta({680, 44});
            text->SetFontSize(size);
            text->SetBold(bold);
            return text;
        };
        waiting->Status = line("WaitingStatus", 105, UI::Style::Heading, true);
        waiting->RoomLine = line("WaitingRoomLine", 60, UI::Style::Label, false);
        waiting->Names = line("WaitingNames", -95, UI::Style::Small, false);
        waiting->Panel = panel;
        panel->SetActive(false);
        return panel;
    }

    // A small tab with a dark sign on `color`, beside the player's box (UI::SeatMarker), hidden.
    static Platform::GameObject* AddMarker(Platform::GameObject* box, const std::string& name,
                                           Platform::Color color, const std::string& above,
                                           const std::string& beside) {
        auto* object = Platform::GameObject::Create(name, box);
        object->Transform().SetSizeDelta(MarkerSize);
        auto* image = object->AddComponent<Platform::Image>();
        UI::Style::Round(*image, color, 8);
        image->SetRaycastTarget(false);
        auto* marker = object->AddComponent<UI::SeatMarker>();
        Platform::Text* text = AddText(object, "Sign", above);
        marker->Sign = text;
        marker->SignAbove = above;
        marker->SignBeside = beside;
        text->Owner().Transform().ResetRect();
        text->SetFontSize(UI::Style::Label);
        text->SetBold(true);
        text->SetColor(UI::Style::DarkText);
        object->SetActive(false);
        return object;
    }

    static Platform::Text* LabelOf(const Platform::Button& button) {
        return button.Owner().GetComponentInChildren<Platform::Text>(true);
    }

    // The turn timer: the ring empties around the whole seconds left, shown in bold light
    // digits on a dark disc of their own, so that they read whatever the ring's picture is.
    static UI::Timer* AddTimer(Platform::GameObject* screen) {
        auto* object = Platform::GameObject::Create("Timer", screen);
        object->SetActive(false);
        PinToEdge(*object, {0.5f, 0}, TimerAt);
        object->Transform().SetSizeDelta({TimerSize, TimerSize});
        auto* timer = object->AddComponent<UI::Timer>();
        auto* ring = object->AddComponent<Platform::Image>();
        ring->SetSprite(Named("timer_ring"));  // a ring, which the fill sweeps as time runs out
        ring->SetColor(UI::Style::TimerRing);
        ring->SetType(Platform::Image::Type::Filled);
        ring->SetRaycastTarget(false);
        timer->TimerImage = ring;
        auto* back = Platform::GameObject::Create("TimerBack", object);
        back->Transform().SetSizeDelta({TimerSize * 0.56f, TimerSize * 0.56f});
        auto* backImage = back->AddComponent<Platform::Image>();
        UI::Style::Round(*backImage, UI::Style::Badge, TimerSize);
        backImage->SetRaycastTarget(false);
        timer->TimerText = AddText(back, "TimerText", "");
        timer->TimerText->Owner().Transform().ResetRect();
        timer->TimerText->SetFontSize(UI::Style::Heading);
        timer->TimerText->SetBold(true);
        timer->TimerText->SetColor(UI::Style::LightText);
        return timer;
    }

    // How many cards the deck holds: light digits on a dark badge just above the deck, where
    // no card lies over it and it lies over no card, shown while there is a count.
    static void AddDeckCount(Platform::GameObject& table, Cards::CardStack& deck) {
        constexpr Platform::Vec2 size{56, 36};
        auto* badge = Platform::GameObject::Create("DeckCount", &table);
        badge->Transform().SetAnchoredPosition(
            deck.Transform().AnchoredPosition() +
            Platform::Vec2{0, (PileCardSize.y + size.y) / 2 + 4});
        badge->Transform().SetSizeDelta(size);
        auto* backing = badge->AddComponent<Platform::Image>();
        UI::Style::Round(*backing, UI::Style::Badge, 8);
        backing->SetRaycastTarget(false);
        auto* counter = deck.Owner().AddComponent<Cards::CardStackCount>();
        counter->CountText = AddText(badge, "Count", "");
        counter->CountText->Owner().Transform().ResetRect();
        counter->CountText->SetBold(true);
        counter->Badge = badge;
        badge->SetActive(false);
    }

    template <class TStack>
    static TStack* AddPile(Platform::GameObject* table, const std::string& name, Platform::Vec2 at,
                           bool shown) {
        auto* object = Platform::GameObject::Create(name, table);
        object->Transform().SetAnchoredPosition(at);
        object->Transform().SetSizeDelta(PileCardSize);
        object->AddComponent<Platform::Image>()->SetRaycastTarget(true);
        auto* source = object->AddComponent<Platform::AudioSource>();
        source->SetClip(std::make_shared<Platform::AudioClip>(Platform::AudioClip{name, 0.2f}));
        auto* stack = object->AddComponent<TStack>();
        stack->SetEnabled(false);
        stack->AreCardsShown = shown;
        return stack;
    }
};

}  // namespace App
