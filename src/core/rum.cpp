/*
 * Runs the room screen from its opening until the return to the lobby. Opening it picks the room's
 * game, resets the shared RoomTable and replays the room's properties, so seats already taken get
 * their players the same way as later ones. A seat is claimed, for this client or a bot, by
 * writing its id property on condition that it is still empty; the player object is made when the
 * change arrives in OnPropertiesChanged. Once every seat has a player, StartGameWhenFull sorts
 * them and enables the game. Closing the screen takes down the ads, the game, the players and the
 * table.
 */
#include "core/rum.hpp"

#include <algorithm>

#include "cards/card_time.hpp"
#include "core/player.hpp"
#include "core/room_return.hpp"
#include "core/room_timing.hpp"
#include "core/shared.hpp"
#include "engine/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/log.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/utf8.hpp"
#include "games/game_base.hpp"
#include "localization/text_case.hpp"
#include "localization/translate.hpp"
#include "net/room.hpp"
#include "services/analytics.hpp"
#include "ui/chat.hpp"
#include "ui/dialogs/confirm_dialog.hpp"
#include "ui/dialogs/dialog_templates.hpp"
#include "ui/dialogs/hide_object_on_escape.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/gift_dialog.hpp"
#include "utils/g_random.hpp"

namespace Core {

namespace {

Net::RoomClient* ClientOrNull() {
    return Net::CallbackComponent::Client();
}

const Net::Room* CurrentRoom() {
    Net::RoomClient* client = ClientOrNull();
    return client ? client->CurrentRoom() : nullptr;
}

void Show(Platform::Component* component, bool shown) {
    if (component != nullptr)
        component->Owner().SetActive(shown);
}

// The chat when the scene put it outside the room screen (it then does not close with it).
UI::Chat* ChatOutside(const Platform::GameObject& screen) {
    UI::Chat* chat = UI::Chat::Existing();
    if (chat == nullptr || &chat->Owner() == &screen || chat->Owner().IsChildOf(screen))
        return nullptr;
    return chat;
}

}  // namespace

Rum::State& Rum::Current() {
    return Platform::Engine::Current().Statics<State>();
}

Games::GameBase* Rum::Game() {
    return Current().game;
}

Platform::Event<>& Rum::SwitchToLobby() {
    return Current().switchToLobby;
}
Platform::Event<const std::string&, float>& Rum::PopupRequested() {
    return Current().popup;
}

int Rum::RoomSize() {
    const Net::Room* room = CurrentRoom();
    return room ? room->maxPlayers : 0;
}

bool Rum::RoomFull() {
    // Counts the players made on this client, not the claims under way. Outside a room the size is
    // 0 and this is true even with no players, which is why StartGameWhenFull also asks for a size
    // above 0.
    return static_cast<int>(RoomTable::Players().size()) >= RoomSize();
}

void Rum::OnCreate() {
    if (ExitButton != nullptr)
        ExitButton->OnClick().Subscribe([this] { OnExit(); });
    if (AddBotButton != nullptr)
        AddBotButton->OnClick().Subscribe([this] { AddBot(); });
    if (SoundToggle != nullptr)
        SoundToggle->OnValueChanged().Subscribe([this](bool on) { OnSoundToggleChanged(on); });
    _presenceToken = RoomTable::PresenceChanged().Subscribe([] {
        if (Games::GameBase* game = Game())
            game->RoomChanged.Set();
    });
    _gameEndedToken = RoomTable::GameEnded().Subscribe([] { ShowAd(); });
    _seatChosenToken = RoomTable::SeatChosen().Subscribe([this](int seat) {
        if (Owner().ActiveInHierarchy())
            RequestSeat(seat);
    });
    RoomTable::Current().turnHold = [] { return AdHoldsTurn(); };
}

void Rum::OnDestroyed() {
    Utils::SingletonNetComponent<Rum>::OnDestroyed();
    // The events belong to the engine's table, not to this screen, and the seat handler captures
    // this, so the handlers have to go before the object does.
    RoomTable& table = GetEngine().Statics<RoomTable>();
    table.presenceChanged.Unsubscribe(_presenceToken);
    table.gameEnded.Unsubscribe(_gameEndedToken);
    table.seatChosen.Unsubscribe(_seatChosenToken);
    table.turnHold = nullptr;
}

void Rum::OnActivate() {
    Net::CallbackComponent::OnActivate();
    State& state = Current();
    RoomTable& table = RoomTable::Current();
    if (UI::Chat* chat = ChatOutside(Owner()))
        chat->Owner().SetActive(true);  // it sets its toggle up as it opens
    if (Analytics* analytics = Analytics::Instance())
        analytics->LogScreen("Room");
    if (SoundToggle != nullptr)
        if (Shared* shared = Shared::Instance())
            SoundToggle->SetIsOn(shared->HasSound());

    const Net::Room* room = CurrentRoom();
    if (room == nullptr) {
        Platform::Log::Warning("The room screen opened outside a room");
        return;
    }
    const Net::PropertySet& props = room->properties;
    const int gameValue =
        Games::GameBase::GetInt(props, RoomTable::PropGame, static_cast<int>(GameName::Cre));
    auto found = GameControllers.find(static_cast<GameName>(gameValue));
    state.game = found == GameControllers.end() ? nullptr : found->second;
    if (state.game != nullptr) {
        // Just the game's object is switched on here. The game itself stays disabled until
        // StartGameWhenFull has the seats filled and sorted.
        state.game->SetEnabled(false);
        state.game->Owner().SetActive(true);
    } else {
        Platform::Log::Error("The room's game " + std::to_string(gameValue) + " is not here");
    }

    // -1 matches no seat, so until this client makes a claim AddBot may take any free one.
    _seatRequested = -1;
    const int size = room->maxPlayers;
    // Every seat starts out free, and the replay of the properties further down strikes out the
    // taken ones. hasSeats must be true by then, or OnPropertiesChanged returns at once.
    table.seatsAvailable.clear();
    for (int s = 0; s < size; ++s)
        table.seatsAvailable.push_back(s);
    table.hasSeats = true;
    table.playing = false;

    table.speed = Games::GameBase::GetInt(props, RoomTable::PropSpeed, RoomTiming::NormalSpeed);
    table.cardTime = RoomTiming::CardTime(table.speed);
    // A fast room of four gets 0.3 s for a card move and 1.0 s for a bot; with two seats a bot
    // waits 0.5 s at either speed.
    table.botTime = RoomTiming::BotTime(table.speed, size);
    Cards::CardTime::Set(table.cardTime);

    Net::RoomClient* client = ClientOrNull();
    if (RoomTable::IsMaster()) {
        if (client->IsOffline()) {
            // Offline the bots are seated at once, around one random seat: with four seats and
            // mine at 2, bots claim 0, 1 and 3, and 2 is left for the player.
            const int mine = Utils::GRandom::Instance().Next(size);
            for (int s = 0; s < size; ++s)
                if (s != mine)
                    AddBot(s);
        } else {
            Show(AddBotButton, true);
            StartRoutine(HideAddBotButtonRoutine());
        }
    }

    // Passes the whole room off as a change, to pick up seats taken before this screen opened. It
    // has to run before the test of Me: if one of those seats is already this client's, no second
    // one is claimed.
    OnPropertiesChanged(CurrentRoom()->properties);
    if (RoomTable::Me() == nullptr)
        SelectSeat();
    StartRoutine(StartGameWhenFull());

    if (RoomText != nullptr) {
        const Net::Room* now = CurrentRoom();
        const bool shown =
            now && !now->visible && Platform::Utf8::Length(now->name) < RoomTextMaxLength;
        RoomText->SetText(shown ? now->name : std::string());
    }
}

void Rum::OnFrame() {
    // An open panel that closes on the back key takes the press itself.
    if (Platform::Input::GetKeyDown(Platform::Key::Escape) &&
        UI::HideObjectOnEscape::ClaimEscape(nullptr))
        OnExit();
}

void Rum::OnPropertiesChanged(const Net::PropertySet& changed) {
    RoomTable& table = RoomTable::Current();
    if (!table.hasSeats)
        return;
    const int size = RoomSize();
    for (int s = 0; s < size; ++s) {
        auto it = changed.find(Player::PropId(s));
        if (it == changed.end() || it->second.IsNothing())
            continue;
        auto& seats = table.seatsAvailable;
        auto free = std::find(seats.begin(), seats.end(), s);
        // A seat leaves the list the first time its id shows up, so a repeated or later change of
        // that id makes no second Player.
        if (free == seats.end())
            continue;
        seats.erase(free);
        Platform::GameObject* object = PlayerTemplate.Instantiate(&Owner());
        Player* player = object ? object->GetComponent<Player>() : nullptr;
        if (player == nullptr) {
            Platform::Log::Error("The player template made no Player");
            continue;
        }
        table.players.push_back(player);
        // Init applies the room's data to the new player, so Me can be relied on only after it.
        player->Init(s);
        if (player->Me) {
            table.me = player;
        } else if (s == _seatRequested) {
            // Someone else got the seat this client asked for.
            SelectSeat();
        }
    }
}

void Rum::SelectSeat() {
    auto& seats = RoomTable::SeatsAvailable();
    // With nothing left to claim this client stays without a seat, and watches once the game
    // starts.
    if (seats.empty())
        return;
    Games::GameBase* game = Game();
    Platform::GameObject* picker = game ? game->SeatPicker() : nullptr;
    // The list is built in ascending order and only ever loses entries, so its front is the lowest
    // free seat: with 0 and 2 taken, that is 1. Otherwise the picker opens, and the choice comes
    // back through SeatChosen to RequestSeat.
    if (RoomTable::IsMaster() || RoomSize() == 2 || picker == nullptr) {
        RequestSeat(seats.front());
        return;
    }
    picker->SetActive(true);
}

void Rum::RequestSeat(int seat) {
    // Remembered before the claim is sent: AddBot() keeps off this seat, and OnPropertiesChanged
    // can tell when somebody else got it.
    _seatRequested = seat;
    if (Net::RoomClient* client = ClientOrNull())
        client->SetProperties(Player::GetMyProps(seat), {{Player::PropId(seat), Net::Value()}});
}

void Rum::AddBot() {
    // Not the seat this client's own claim is on its way to: the bot's claim, sent after it,
    // would lose that seat and the click would add nobody.
    for (int seat : RoomTable::SeatsAvailable()) {
        if (seat != _seatRequested) {
            AddBot(seat);
            return;
        }
    }
}

void Rum::AddBot(int seat) {
    if (Net::RoomClient* client = ClientOrNull())
        client->SetProperties(Player::GetBotProps(seat), {{Player::PropId(seat), Net::Value()}});
}

Platform::Routine Rum::HideAddBotButtonRoutine() {
    co_await Platform::Wait::Until([] { return RoomFull(); });
    Show(AddBotButton, false);
}

Platform::Routine Rum::StartGameWhenFull() {
    co_await Platform::Wait::Until([] { return RoomSize() > 0 && RoomFull(); });
    State& state = Current();
    RoomTable& table = RoomTable::Current();
    Net::RoomClient* client = ClientOrNull();
    // Logged before the room is hidden below, because the event reports whether the room was
    // visible while it filled.
    if (RoomTable::IsMaster())
        LogRoomProps();
    if (client != nullptr && !client->IsOffline())
        client->SetRoomVisible(false);

    std::vector<Player*> sorted = table.players;
    // Players were appended as their claims arrived, for example 2, 0, 3, 1; from here on the list
    // runs by seat.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Player* a, const Player* b) { return a->Seat < b->Seat; });
    table.players = std::move(sorted);

    const Net::Room* room = CurrentRoom();
    const bool otherHumans = room != nullptr && room->members.size() > 1;
    // A master with other members in the room requests no ad. ShowAd tests this again, since
    // members and master may change during the game.
    if (!otherHumans || (room != nullptr && !RoomTable::IsMaster()))
        state.ad = Services::Ads::RequestInterstitial();

    table.playing = true;
    for (Player* p : table.players)
        p->CheckPresence();
    if (RoomTable::Me() == nullptr) {
        Platform::Log::Info("Every seat is held: watching the game");
        for (Player* p : table.players)
            p->SeatRelatively();
    }
    // Comes last, so that the game starts on a sorted table with playing set and absent holders
    // already checked.
    if (state.game != nullptr)
        state.game->SetEnabled(true);
}

void Rum::ShowAd() {
    State& state = Current();
    if (!state.ad || !state.ad->IsLoaded())
        return;
    const Net::Room* room = CurrentRoom();
    if (room != nullptr && room->members.size() > 1 && RoomTable::IsMaster())
        return;
    state.ad->Show();
    // Kept until the next one is shown, so that its panel stays up until closed.
    if (state.shownAd)
        state.shownAd->Destroy();
    state.shownAd = std::move(state.ad);
    state.adShownAt = Platform::Time::SinceStart();
    // Requested right away, which gives it the whole next game to load. If it is still not loaded
    // at the next game end, ShowAd returns and that pause goes without one.
    state.ad = Services::Ads::RequestInterstitial();
}

bool Rum::AdHoldsTurn() {
    const State& state = Current();
    if (!state.shownAd || !state.shownAd->Interstitial().IsShowing())
        return false;
    const Net::Room* room = CurrentRoom();
    const bool otherHumans = room != nullptr && room->members.size() > 1;
    // Alone with bots, the turn waits for as long as the ad is showing. With other members present
    // the wait ends after AdHoldSeconds, so an ad left open does not hold them up.
    return !otherHumans || Platform::Time::SinceStart() - state.adShownAt < AdHoldSeconds;
}

void Rum::LogRoomProps() {
    Analytics* analytics = Analytics::Instance();
    const Net::Room* room = CurrentRoom();
    if (analytics == nullptr || room == nullptr)
        return;
    const std::string action = Game() ? Game()->Owner().Name() : std::string();
    const std::string size = std::to_string(room->maxPlayers);
    int bots = 0;
    for (Player* p : RoomTable::Players())
        bots += p->Bot ? 1 : 0;
    analytics->LogEvent("Room", action, "Public", room->visible ? 1 : 0);
    analytics->LogEvent("Room", action, "Fast", RoomTable::Speed());
    // The room size is part of the label: a room of four with two bots logs "Bots4" with 2 and
    // "Players4" with 1.
    analytics->LogEvent("Room", action, "Bots" + size, bots);
    analytics->LogEvent("Room", action, "Players" + size, 1);
}

void Rum::OnExit() {
    Shared* shared = Shared::Instance();
    if (shared == nullptr || !shared->HasConfirmation()) {
        LeaveRoom();
        return;
    }
    UI::ConfirmDialog* dialog = UI::DialogTemplates::ConfirmDialog();
    if (dialog == nullptr) {
        LeaveRoom();
        return;
    }
    using Localization::Translate;
    // The dialog may still be open when this screen is gone, so the callback holds a Ref and tests
    // it instead of capturing this.
    Platform::Ref<Rum> self(this);
    dialog->SetContent(Translate::Get(Translate::Translation::LeaveExplanation))
        .SetConfirmText(
            Localization::TextCase::ToUpper(Translate::Get(Translate::Translation::Leave)))
        .SetConfirmCb([self] {
            if (self)
                self->LeaveRoom();
        })
        .Show();
}

void Rum::LeaveRoom() {
    RoomReturn::Forget();  // on purpose: the lobby does not take the player back
    Net::RoomClient* client = ClientOrNull();
    // Inside a room the switch to the lobby waits for OnRoomLeft. With no room to leave, no such
    // notice would follow, so it is called directly below.
    if (client != nullptr && client->CurrentRoom() != nullptr) {
        client->LeaveRoom();
        return;
    }
    OnRoomLeft();
}

void Rum::OnRoomLeft() {
    BackToLobby();
}

void Rum::OnDisconnected(const std::string& /*reason*/) {
    BackToLobby();
}

void Rum::BackToLobby() {
    // Without a listener the screen closes itself, and the clean-up in OnDeactivate runs from
    // that.
    if (SwitchToLobby().HasSubscribers()) {
        SwitchToLobby().Emit();
        return;
    }
    Owner().SetActive(false);
}

void Rum::OnMasterSwitched(const Net::Member& /*newMaster*/) {
    // The previous master's button was on its own client, so the new master brings up its own as
    // long as seats are missing.
    if (!RoomTable::IsMaster() || RoomFull())
        return;
    Show(AddBotButton, true);
    StartRoutine(HideAddBotButtonRoutine());
}

void Rum::OnPause(bool paused) {
    // Being master implies a client and a room, so neither is tested again below. The first member
    // other than this client takes over; alone in the room, nothing happens.
    if (!paused || !RoomTable::IsMaster())
        return;
    Net::RoomClient* client = ClientOrNull();
    const Net::Room* room = client->CurrentRoom();
    for (const Net::Member& member : room->members) {
        if (member.actor == client->LocalActor())
            continue;
        // Bots go on playing on the other client while this one sleeps.
        client->SetMasterClient(member.actor);
        // Sent now because the program is about to sleep, and the hand-over must not wait in the
        // queue until it wakes.
        client->SendPendingNow();
        return;
    }
}

void Rum::OnSoundToggleChanged(bool hasSound) {
    if (SoundImage != nullptr)
        SoundImage->SetSprite(hasSound ? VolumeUpSprite : VolumeMuteSprite);
    if (Shared* shared = Shared::Instance())
        shared->SetHasSound(hasSound);
}

void Rum::OnRemoteCall(const Net::RemoteCall& call) {
    // The arguments come from another client, so their number and kind are checked before AsString
    // reads the first one.
    if (call.method != RoomTable::GiftReceivedMethod || call.args.empty() ||
        call.args[0].Kind() != Net::ValueKind::String)
        return;
    GiftReceived(call.args[0].AsString(), call.sender);
}

void Rum::GiftReceived(const std::string& username, const Net::Member& sender) {
    // Only the sender's own name: a member cannot send gifts in someone else's name.
    // A bot seat has no client, whatever nickname a member may have picked ("-1" too).
    const Player* from = nullptr;
    for (const Player* p : RoomTable::Players()) {
        if (!p->Bot && p->Id != Player::BotId && p->Id == sender.nickname)
            from = p;
    }
    // Also turns away a sender who holds no seat, such as a member who is only watching.
    if (from == nullptr || from->Username != username) {
        Platform::Log::Warning("Ignored a gift from " + sender.nickname + " in the name of " +
                               username);
        return;
    }
    using Localization::Translate;
    const std::string text =
        Translate::Fill(Translate::Get(Translate::Translation::ReceivedGift), username);
    constexpr unsigned seconds = 3;
    UI::Popup::ShowNew(text, seconds);
    PopupRequested().Emit(text, static_cast<float>(seconds));
}

void Rum::OnDeactivate() {
    State& state = Current();
    if (RoomText != nullptr)
        RoomText->SetText("");
    Show(AddBotButton, false);
    UI::GiftDialog::HideIfShown();
    if (UI::Chat* chat = ChatOutside(Owner())) {
        if (chat->ChatToggle != nullptr)
            chat->ChatToggle->Owner().SetActive(false);
        chat->Owner().SetActive(false);
    }
    // The advertisement belongs to the room: it does not stay up over the lobby.
    for (auto* ad : {&state.ad, &state.shownAd}) {
        if (*ad) {
            (*ad)->Destroy();
            ad->reset();
        }
    }
    // The game is disabled before the players are destroyed further down, as it works with the
    // same Player objects.
    if (state.game != nullptr) {
        if (Platform::GameObject* picker = state.game->SeatPicker())
            picker->SetActive(false);
        state.game->SetEnabled(false);
        state.game->Owner().SetActive(false);
        state.game = nullptr;
    }
    RoomTable& table = RoomTable::Current();
    for (Player* p : table.players) {
        if (Platform::Ref<Player>(p))
            Platform::GameObject::Destroy(&p->Owner());
    }
    // Follows the destruction because the loop needs the list. From here hasSeats is false, and
    // late property changes make no new players.
    table.Clear();
    Net::CallbackComponent::OnDeactivate();
}

}  // namespace Core
