#include "core/player.hpp"

#include <algorithm>
#include <stdexcept>

#include "cards/card_stack.hpp"
#include "core/lobby_selections.hpp"
#include "core/room_table.hpp"
#include "core/room_timing.hpp"
#include "core/sprites.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "net/room.hpp"
#include "utils/g_random.hpp"

namespace Core {

// 86 female names, then 78 male names, each group in alphabetical order.
const std::array<const char*, 164> Player::BotNames = {
    "Abigail",  "Alexandra", "Alison",   "Amanda",    "Amelia",      "Amy",       "Andrea",
    "Angela",   "Anna",      "Anne",     "Audrey",    "Ava",         "Bella",     "Bernadette",
    "Carol",    "Caroline",  "Carolyn",  "Chloe",     "Claire",      "Deirdre",   "Diana",
    "Diane",    "Donna",     "Dorothy",  "Elizabeth", "Ella",        "Emily",     "Emma",
    "Faith",    "Felicity",  "Fiona",    "Gabrielle", "Grace",       "Hannah",    "Heather",
    "Irene",    "Jan",       "Jane",     "Jasmine",   "Jennifer",    "Jessica",   "Joan",
    "Joanne",   "Julia",     "Karen",    "Katherine", "Kimberly",    "Kylie",     "Lauren",
    "Leah",     "Lillian",   "Lily",     "Lisa",      "Madeleine",   "Maria",     "Mary",
    "Megan",    "Melanie",   "Michelle", "Molly",     "Natalie",     "Nicola",    "Olivia",
    "Penelope", "Pippa",     "Rachel",   "Rebecca",   "Rose",        "Ruth",      "Sally",
    "Samantha", "Sarah",     "Sonia",    "Sophie",    "Stephanie",   "Sue",       "Theresa",
    "Tracey",   "Una",       "Vanessa",  "Victoria",  "Virginia",    "Wanda",     "Wendy",
    "Yvonne",   "Zoe",       "Adam",     "Adrian",    "Alan",        "Alexander", "Andrew",
    "Anthony",  "Austin",    "Benjamin", "Blake",     "Boris",       "Brandon",   "Brian",
    "Cameron",  "Carl",      "Charles",  "Christian", "Christopher", "Colin",     "Connor",
    "Dan",      "David",     "Dominic",  "Dylan",     "Edward",      "Eric",      "Evan",
    "Frank",    "Gavin",     "Gordon",   "Harry",     "Ian",         "Isaac",     "Jack",
    "Jacob",    "Jake",      "James",    "Jason",     "Joe",         "John",      "Jonathan",
    "Joseph",   "Joshua",    "Julian",   "Justin",    "Keith",       "Kevin",     "Leonard",
    "Liam",     "Lucas",     "Luke",     "Matt",      "Max",         "Michael",   "Nathan",
    "Neil",     "Nicholas",  "Oliver",   "Owen",      "Paul",        "Peter",     "Phil",
    "Piers",    "Richard",   "Robert",   "Ryan",      "Sam",         "Sean",      "Sebastian",
    "Simon",    "Stephen",   "Steven",   "Stewart",   "Thomas",      "Tim",       "Trevor",
    "Victor",   "Warren",    "William"};

namespace {

// Switches the whole owning object, not just the component. A null component is skipped, so a seat
// works without some of its pictures or buttons.
void Show(Platform::Component* component, bool shown) {
    if (component != nullptr)
        component->Owner().SetActive(shown);
}

bool Shown(const Platform::Component* component) {
    return component != nullptr && component->Owner().ActiveSelf();
}

// Null without a client or outside a room, so callers test it. It is looked up on each call rather
// than kept, because the room can change during a seat's life.
const Net::Room* CurrentRoom() {
    Net::RoomClient* client = Net::CallbackComponent::Client();
    return client ? client->CurrentRoom() : nullptr;
}

std::string LocalNickname() {
    Net::RoomClient* client = Net::CallbackComponent::Client();
    return client ? client->Nickname() : std::string();
}

}  // namespace

// The key format is shared by all clients of a room: seat 2 and "Points" give "player2-Points".
std::string Player::Key(int seat, const char* field) {
    return "player" + std::to_string(seat) + "-" + field;
}
std::string Player::PropId(int seat) {
    return Key(seat, "ID");
}
std::string Player::PropName(int seat) {
    return Key(seat, "Name");
}
std::string Player::PropPoints(int seat) {
    return Key(seat, "Points");
}
std::string Player::PropAvatar(int seat) {
    return Key(seat, "Avatar");
}
std::string Player::PropCountry(int seat) {
    return Key(seat, "Country");
}
std::string Player::PropVote(int seat) {
    return Key(seat, "Vote");
}
std::string Player::PropGifts(int seat) {
    return Key(seat, "Gifts");
}

// Worked out on each call, so when the master changes, the new master's client takes over the bot
// seats without any message.
bool Player::Local() const {
    return Me || (PlaysAsBot() && RoomTable::IsMaster());
}

// A negative setting counts as 0. Fast rooms halve the time, and dividing by 2.0f keeps the half
// second: 15 gives 7.5, not 7.
float Player::AbsentGrace(int speed) {
    const int seconds = std::max(
        0, Platform::Engine::Current().Settings().GetInt(PrefsAbsentGrace, DefaultAbsentGrace));
    return speed == RoomTiming::FastSpeed ? seconds / 2.0f : static_cast<float>(seconds);
}

bool Player::InRoom(const std::string& nickname) {
    const Net::Room* room = CurrentRoom();
    if (room == nullptr)
        return false;
    return std::any_of(room->members.begin(), room->members.end(),
                       [&](const Net::Member& m) { return m.nickname == nickname; });
}

// Can run again for a seat already absent, since ApplyId calls CheckPresence during a running
// game. ApplyId has just hidden the offline picture then, so the pictures are set before the
// Absent test; the test itself keeps a repeated call from starting a second timer.
void Player::MarkAbsent() {
    Show(OfflineImage, true);
    if (RoomTable::IsMaster())
        ShowReplaceWithBot(true);
    if (Absent)
        return;
    Absent = true;
    // Every client keeps the time, so a new master knows at once whether the seat is its bot's.
    _standInTimer = StartRoutine(StandInAfterGrace());
}

// The holder takes the seat back, whether the grace time is still running or the bot already
// plays.
void Player::MarkPresent() {
    Show(OfflineImage, false);
    ShowReplaceWithBot(false);
    // Remembered before the flags are cleared. The event is emitted last, so that its listeners
    // already see the seat as present, and only when a bot was standing in; a return within the
    // grace time changes nothing about who plays.
    const bool wasStandIn = StandIn;
    Absent = false;
    StandIn = false;
    StopRoutine(_standInTimer);
    if (wasStandIn)
        RoomTable::PresenceChanged().Emit();
}

Platform::Routine Player::StandInAfterGrace() {
    co_await Platform::Wait::Seconds(AbsentGrace(RoomTable::Speed()));
    if (!Absent || Bot || Me)
        co_return;
    StandIn = true;
    Platform::Log::Info("Seat " + std::to_string(Seat) + " is played by the master's bot until " +
                        Username + " comes back");
    // Wakes a decision state waiting at this seat's turn.
    RoomTable::PresenceChanged().Emit();
}

// The bot button stays hidden until MarkAbsent or OnMasterSwitched shows it to the master, and the
// gift button until the seat has another player or gifts.
void Player::OnCreate() {
    ShowReplaceWithBot(false);
    Show(GiftButton, false);
    // Pictures show only once one is found (a bot's country never is).
    Show(AvatarImage, false);
    Show(CountryImage, false);
    if (ReplaceWithBotButton != nullptr)
        ReplaceWithBotButton->OnClick().Subscribe([this] { ReplaceWithBot(); });
    if (GiftButton != nullptr)
        GiftButton->OnClick().Subscribe([this] { GiftOther(); });
}

// The seat number must be set before the properties are read, as the keys are built from it. The
// room's full property set is then treated as one big change, which brings a seat created late up
// to date.
void Player::Init(int seat) {
    Seat = seat;
    if (const Net::Room* room = CurrentRoom())
        OnPropertiesChanged(room->properties);
}

// Takes only the keys of this seat and ignores the others, so the same change set can be given to
// every seat. Gifts and points come before the early return because they also apply to own and bot
// seats.
void Player::OnPropertiesChanged(const Net::PropertySet& changed) {
    auto find = [&](const std::string& key) -> const Net::Value* {
        auto it = changed.find(key);
        return it == changed.end() ? nullptr : &it->second;
    };
    if (const Net::Value* gifts = find(PropGifts(Seat)); gifts && !gifts->IsNothing())
        ApplyGifts(gifts->AsStrings());
    // Points come from the room for every seat, own and bot seats included: the end of a game
    // awards them in its guarded state write, so the room's value is the one true score.
    if (const Net::Value* points = find(PropPoints(Seat)); points && !points->IsNothing())
        ApplyPoints(points->AsInt());
    // Tests the flags as they were before this change. The change that makes a seat Me or Bot
    // therefore still delivers its name and pictures below; later changes to the profile stop
    // here.
    if (Me || Bot)
        return;
    // Must come before the avatar: ApplyAvatar chooses its source by Me, which ApplyId sets. A
    // removed ID or name is ignored, while a removed avatar or country is passed on as an empty
    // string.
    if (const Net::Value* id = find(PropId(Seat)); id && !id->IsNothing())
        ApplyId(id->AsString());
    if (const Net::Value* name = find(PropName(Seat)); name && !name->IsNothing())
        ApplyUsername(name->AsString());
    if (const Net::Value* avatar = find(PropAvatar(Seat)))
        ApplyAvatar(avatar->IsNothing() ? std::string() : avatar->AsString());
    if (const Net::Value* country = find(PropCountry(Seat)))
        ApplyCountry(country->IsNothing() ? std::string() : country->AsString());
}

void Player::ApplyId(const std::string& newId) {
    Id = newId;
    Me = newId == LocalNickname();
    Bot = newId == BotId;
    Other = !Me && !Bot;
    // Needs the new Me, both for this seat's own place and to decide whether the other seats are
    // placed again.
    SeatRelatively();
    if (Me) {
        if (AvatarImage != nullptr)
            AvatarImage->Transform().SetAnchoredPosition({0, 70});
        if (CountryImage != nullptr)
            CountryImage->Transform().SetAnchoredPosition({30, 20});
        if (GiftButton != nullptr) {
            GiftButton->Transform().SetAnchoredPosition({180, 70});
            GiftButton->SetInteractable(false);
        }
    }
    Show(GiftButton, Other);
    // A new holder starts as present; in a running game CheckPresence shows the picture again if
    // that holder is not in the room.
    Show(OfflineImage, false);
    if (RoomTable::Playing())
        CheckPresence();
}

void Player::CheckPresence() {
    // A seat of a running game whose holder is not here (this client came back, or the server
    // restored the room) is absent from now on.
    if (Other && !InRoom(Id))
        MarkAbsent();
}

void Player::ApplyUsername(const std::string& newUsername) {
    Username = newUsername;
    if (NameText != nullptr)
        NameText->SetText(newUsername);
}

void Player::ApplyPoints(int newPoints) {
    Points = newPoints;
    if (ScoreText != nullptr)
        ScoreText->SetText("[" + std::to_string(newPoints) + "]");
}

// The local user's picture comes from the lobby's selection, the others' from the room's value. If
// no picture is found, the image is hidden.
void Player::ApplyAvatar(const std::string& newAvatarUrl) {
    AvatarUrl = newAvatarUrl;
    if (newAvatarUrl.empty())
        return;
    Sprites* sprites = Sprites::Instance();
    Platform::SpriteRef picture;
    if (sprites != nullptr)
        picture = sprites->GetAvatar(Me ? LobbySelections::Current().AvatarName : newAvatarUrl);
    if (AvatarImage != nullptr) {
        AvatarImage->SetSprite(picture);
        Show(AvatarImage, picture != nullptr);
    }
}

void Player::ApplyCountry(const std::string& country) {
    Sprites* sprites = Sprites::Instance();
    Platform::SpriteRef picture = sprites ? sprites->GetCountry(country) : nullptr;
    if (CountryImage != nullptr) {
        CountryImage->SetSprite(picture);
        Show(CountryImage, picture != nullptr);
    }
}

// Builds the pictures anew from the full list instead of adding to them, so receiving the same
// list twice does not double them.
void Player::ApplyGifts(const std::vector<std::string>& gifts) {
    if (GiftParent != nullptr) {
        for (Platform::GameObject* child : GiftParent->Children())
            Platform::GameObject::Destroy(child);
        Sprites* sprites = Sprites::Instance();
        for (const std::string& gift : gifts) {
            auto* picture = Platform::GameObject::Create(gift, GiftParent);
            auto* image = picture->AddComponent<Platform::Image>();
            // Shown over the gift button: taps go through to it.
            image->SetRaycastTarget(false);
            image->SetPreserveAspect(true);
            // Caught per gift: one unknown name is logged and the remaining gifts are still shown.
            try {
                if (sprites != nullptr)
                    image->SetSprite(sprites->GetGift(gift));
            } catch (const std::exception& e) {
                Platform::Log::Error("Unknown gift " + gift + ": " + e.what());
            }
        }
        GiftParent->SetActive(true);
    }
    Show(GiftText, false);
    Show(GiftButton, true);
}

// Shows the new score at once and then writes it to the room. An unchanged score sends nothing,
// and without a client the change stays local.
void Player::SetPoints(int newPoints) {
    if (newPoints == Points)
        return;
    ApplyPoints(newPoints);
    if (Net::RoomClient* client = Client())
        client->SetProperties({{PropPoints(Seat), newPoints}});
}

// The markers follow from the exact colour: OnTurnColor lights the turn marker, WinnerColor the
// winner marker, and any colour equal to neither puts both out. A caller must pass these
// constants, not a similar shade.
void Player::Colorize(Platform::Color color) {
    if (StateImage != nullptr)
        StateImage->SetColor(color);
    if (TurnMarker != nullptr)
        TurnMarker->SetActive(color == OnTurnColor);
    if (WinnerMarker != nullptr)
        WinnerMarker->SetActive(color == WinnerColor);
}

// Places the seat as seen from the local player, who is always at relative seat 0. With two seats
// the other one is simply 1, so no reference seat is needed.
void Player::SeatRelatively() {
    const Net::Room* room = CurrentRoom();
    const int size = room ? room->maxPlayers : 0;
    if (Me) {
        RelSeat = 0;
    } else if (size == 2) {
        RelSeat = 1;
    } else {
        int reference = -1;
        for (Player* p : RoomTable::Players()) {
            if (Platform::Ref<Player>(p) && p->Me) {
                reference = p->Seat;
                break;
            }
        }
        // A spectator looks at the table from seat 0.
        if (reference < 0 && RoomTable::Spectating())
            reference = 0;
        // The local player's seat is not known yet. This seat stays where it is until that player
        // is seated and the loop at the end places it.
        if (reference < 0 || size <= 0)
            return;
        // Counts backwards from the reference, and adding size repairs the negative remainder of
        // C++. With 4 seats and reference 1, seat 0 gives 1, seat 2 gives 3, and seat 3 gives -2,
        // then 2.
        RelSeat = ((reference - Seat) % size + size) % size;
    }
    // In a room for two the opponent goes to "Seat2", although RelSeat stays 1.
    const int anchor = (size == 2 && RelSeat == 1) ? 2 : RelSeat;
    if (Platform::GameObject* seat = Platform::GameObject::Find("Seat" + std::to_string(anchor))) {
        Owner().SetParent(seat, false);
        _placed = true;
    }
    // The other seats depend on this one as their reference, so they are placed again. The
    // recursion ends after one level, because only the local seat enters this loop.
    if (Me) {
        for (Player* p : RoomTable::Players()) {
            if (p != this && Platform::Ref<Player>(p))
                p->SeatRelatively();
        }
    }
}

std::string Player::GetRandomName() {
    return "Guest" + std::to_string(Utils::GRandom::Instance().Next(1, 99999));
}

// The values with which the local user claims a seat. An empty country is sent as nothing, so that
// no country of an earlier holder remains.
Net::PropertySet Player::GetMyProps(int seat) {
    const LobbySelections& lobby = LobbySelections::Current();
    Net::PropertySet props;
    props[PropId(seat)] = LocalNickname();
    props[PropAvatar(seat)] = lobby.AvatarName;
    props[PropCountry(seat)] =
        lobby.CountryName.empty() ? Net::Value() : Net::Value(lobby.CountryName);
    props[PropName(seat)] = lobby.UserName;
    props[PropPoints(seat)] = 0;
    LeavePointsToServer(props, seat);
    return props;
}

// Collects the names shown at the other seats, leaving out this seat's own, which is about to be
// overwritten. Entries that are missing or not strings are skipped.
std::string Player::FreeBotName(std::size_t drawn, int seat) {
    std::vector<std::string> taken;
    if (const Net::Room* room = CurrentRoom())
        for (int other = 0; other < room->maxPlayers; ++other) {
            auto it = room->properties.find(PropName(other));
            if (other != seat && it != room->properties.end() &&
                it->second.Kind() == Net::ValueKind::String)
                taken.push_back(it->second.AsString());
        }
    // The drawn name, or the next one in the list that nobody else at the table has.
    for (std::size_t step = 0; step < BotNames.size(); ++step) {
        // Wraps around the end of the list: if 163, "William", is drawn and taken, the next
        // candidate is 164 % 164 = 0, "Abigail".
        const char* name = BotNames[(drawn + step) % BotNames.size()];
        if (std::find(taken.begin(), taken.end(), name) == taken.end())
            return name;
    }
    // Reached only when every name in the list is taken; the drawn name is then used twice.
    return BotNames[drawn % BotNames.size()];
}

Net::PropertySet Player::GetBotProps(int seat) {
    auto& random = Utils::GRandom::Instance();
    // One draw as ever, so that a seeded run draws the same numbers; a name another seat
    // already shows is passed over, so that two players at one table never share one.
    const std::string name =
        FreeBotName(static_cast<std::size_t>(random.Next(BotNames.size())), seat);
    std::string avatar;
    // The second draw happens only when there are avatars to choose from. Their number therefore
    // affects a seeded run, and the name has to be drawn first to keep the order.
    if (Sprites* sprites = Sprites::Instance(); sprites && !sprites->Avatars.empty()) {
        const auto& list = sprites->Avatars;
        const auto& picture = list[static_cast<size_t>(random.Next(static_cast<int>(list.size())))];
        if (picture)
            avatar = picture->name;
    }
    Net::PropertySet props{{PropId(seat), BotId},
                           {PropName(seat), name},
                           {PropAvatar(seat), avatar},
                           {PropPoints(seat), 0},
                           {PropCountry(seat), Net::Value()}};
    LeavePointsToServer(props, seat);
    return props;
}

// Looks at the current room, so the properties must be built after entering the room they are
// meant for. Outside a room the points stay in the set.
void Player::LeavePointsToServer(Net::PropertySet& props, int seat) {
    // Where the server runs the game it keeps the points, and refuses a claim that writes them.
    const Net::Room* room = CurrentRoom();
    if (room != nullptr && room->authority)
        props.erase(PropPoints(seat));
}

void Player::ReplaceWithBot() {
    ShowReplaceWithBot(false);
    if (Net::RoomClient* client = Client())
        client->SetProperties(GetBotProps(Seat));
}

// Lets the dialog be attached from outside without this class knowing it. The returned reference
// can be assigned to, and the local struct gives the hook its own entry in the engine's statics.
// While it is empty, GiftOther does nothing.
std::function<void(Player&)>& Player::GiftDialogHook() {
    struct Hook {
        std::function<void(Player&)> open;
    };
    return Platform::Engine::Current().Statics<Hook>().open;
}

void Player::GiftOther() {
    if (auto& open = GiftDialogHook())
        open(*this);
}

void Player::ShowReplaceWithBot(bool shown) {
    Show(ReplaceWithBotButton, shown);
}

// Before a game the seat is freed and its object removed; during a game it is kept, with its ID,
// so that the holder can return to it.
void Player::OnMemberLeft(const Net::Member& otherPlayer) {
    if (otherPlayer.nickname != Id)
        return;
    if (!RoomTable::Playing()) {
        // Every client sends the removal; the expected ID lets exactly one through.
        if (Net::RoomClient* client = Client())
            client->SetProperties({{PropId(Seat), Net::Value()}}, {{PropId(Seat), Id}});
        // The seat number is given back and the pointer taken out of the shared list before the
        // object is destroyed, so that no loop over the players meets a removed seat. Nothing of
        // this object may be used after Destroy.
        RoomTable::SeatsAvailable().push_back(Seat);
        auto& players = RoomTable::Players();
        players.erase(std::remove(players.begin(), players.end(), this), players.end());
        Platform::GameObject::Destroy(&Owner());
        return;
    }
    MarkAbsent();
}

// Recognises a returning holder by nickname, which works because an absent seat keeps its Id.
void Player::OnMemberJoined(const Net::Member& newPlayer) {
    if (newPlayer.nickname != Id)
        return;
    MarkPresent();
}

// MarkAbsent offers the bot button only to the master of that moment. A client that becomes master
// later catches up here, taking the visible offline picture as the sign of an absent holder.
void Player::OnMasterSwitched(const Net::Member& /*newMasterClient*/) {
    if (RoomTable::IsMaster() && Shown(OfflineImage))
        ShowReplaceWithBot(true);
}

}  // namespace Core
