/*
 * Maps keys and languages to names and back, looks up texts and tells listeners to refresh when
 * the language changes. Enum values index the two name arrays, and the same names are matched
 * against scene text and the stored setting. Get reads the service's current language and passes
 * it to Lookup, which searches the shared table. OnCreate picks the starting language and goes
 * through LoadLanguage, as do later changes. LoadLanguage must set _language before refreshing,
 * because listeners fetch their texts through Get.
 */
#include "localization/translate.hpp"

#include <array>
#include <cstdlib>

#include "engine/guard.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/prefs.hpp"
#include "localization/i_translatable.hpp"

namespace Localization {

namespace {

// Each name sits at its enum value, All at 0 and Sdm at 1, so both lists must keep the same order.
// Objects and options carry these names, so a rename here has to be made there too.
constexpr std::array<std::string_view, Translate::TranslationCount> kKeyNames{
    "All",
    "Sdm",
    "SedmiceHelp",
    "Tbl",
    "TblHelp",
    "Mau",
    "MauHelp",
    "Cre",
    "CreHelp",
    "Settings",
    "Language",
    "Help",
    "Sound",
    "Or",
    "JoinRandomRoom",
    "CreateRoom",
    "OfflineRoom",
    "Create",
    "JoinRoom",
    "JoinPrivateRoom",
    "Join",
    "Connecting",
    "Name",
    "PlayerName",
    "RoomName",
    "Public",
    "Players",
    "Speed",
    "SpeedFast",
    "SpeedNormal",
    "CardCount",
    "ConfirmLeave",
    "AddFriend",
    "FirstTeam",
    "SecondTeam",
    "SelectGame",
    "SelectAvatar",
    "SelectCountry",
    "Price",
    "Play",
    "PlayAgain",
    "Friends",
    "Send",
    "AddBot",
    "ReplaceWithBot",
    "Invite",
    "InviteFriends",
    "InviteOthers",
    "Accept",
    "Decline",
    "Logout",
    "InvitationRequest",
    "ShowInvitations",
    "InvitationDeclined",
    "Enter",
    "Write",
    "Confirm",
    "Cancel",
    "Close",
    "Yes",
    "No",
    "SignIn",
    "Loading",
    "Signing",
    "Inviting",
    "LeaveExplanation",
    "Leave",
    "ExitExplanation",
    "Exit",
    "ErrOccured",
    "ErrEnterPlayerName",
    "ErrEnterRoomName",
    "ErrRoomNameTaken",
    "ErrRoomFull",
    "ErrRoomDoesntExist",
    "ErrIllegalMove",
    "NoPublicRooms",
    "PublicRooms",
    "CoinsAmount",
    "NotEnoughCoins",
    "SelectGift",
    "ReceivedGift",
    "Bet",
    "Block",
    "Unblock",
    "Accepted",
    "Requests",
    "Blocked",
    "More",
    "Add",
    "LoginOrRegister",
    "Login",
    "Register",
    "LostPassword",
    "ResetPassword",
    "ChangePassword",
    "ChangeEmail",
    "NoEmail",
    "TokenInEmail",
    "EmailIfPasswordLost",
    "UseSameAccount",
    "ErrUsernameRegistered",
    "ErrWrongPassword",
    "ErrUsernameNotFound",
    "ErrEmailNotAttached",
    "Username",
    "Password",
    "Email",
    "Pin",
    "EnterPin",
    "Reset",
    "Change",
    "Leaderboard",
    "Achievements",
    "Quests",
    "PastQuests",
    "CurrentQuests",
    "UpcomingQuests",
    "Claim",
    "Claimed",
    "Best",
    "Me",
    "Version",
    "SameSizeAndPace",
    "RemHelp",
    "JoinCode",
    "GameWon",
    "GameDrawn",
    "ThisGame",
    "Total",
    "AcesAndTens",
    "TeamPoints",
    "WaitingForPlayers",
    "SortHand",
    "LastTrick",
    "LastCapture",
};
// Holds while LastCapture is 135. A key put in before it fails the build until TranslationCount is
// raised; the order of the strings is not checked.
static_assert(static_cast<int>(Translate::Translation::LastCapture) ==
              Translate::TranslationCount - 1);

// In the order of Language. The name is what gets stored, so a renamed language makes an old
// setting parse to nothing.
constexpr std::array<std::string_view, Translate::LanguageCount> kLanguageNames{
    "English", "Slovene", "SerboCroatian", "Romanian"};

}  // namespace

std::string_view Translate::NameOf(Translation key) {
    auto i = static_cast<std::size_t>(key);
    // A value outside the enum, even a negative one, becomes an index past the end and gives an
    // empty view.
    return i < kKeyNames.size() ? kKeyNames[i] : std::string_view();
}

std::string_view Translate::NameOf(Language language) {
    auto i = static_cast<std::size_t>(language);
    return i < kLanguageNames.size() ? kLanguageNames[i] : std::string_view();
}

std::optional<Translate::Translation> Translate::ParseTranslation(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        // Exact match, case included: "createRoom" is no key.
        if (kKeyNames[i] == name)
            return static_cast<Translation>(i);
    }
    return std::nullopt;
}

std::optional<Translate::Language> Translate::ParseLanguage(std::string_view name) {
    for (std::size_t i = 0; i < kLanguageNames.size(); ++i) {
        if (kLanguageNames[i] == name)
            return static_cast<Language>(i);
    }
    return std::nullopt;
}

Translate::Language Translate::LanguageFromLocale(std::string_view locale) {
    // "sl_SI.UTF-8", "sr_RS@latin", "ro": the language code comes first.
    std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
    if (code == "sl")
        return Language::Slovene;
    if (code == "sr" || code == "hr" || code == "bs" || code == "sh")
        return Language::SerboCroatian;
    if (code == "ro")
        return Language::Romanian;
    return Language::English;
}

Translate::Language Translate::SystemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set decides even when its language is unknown: LC_ALL=C with
        // LANG=sl_SI gives English.
        if (value != nullptr && *value != '\0')
            return LanguageFromLocale(value);
    }
    return Language::English;
}

std::string Translate::Lookup(Translation key, Language language) {
    const Table& table = Translations();
    auto entry = table.find(key);
    if (entry == table.end()) {
        Platform::Log::Debug("Translation missing: " + std::string(NameOf(key)));
        return {};
    }
    // English stands in when the row lacks the language, not when its text is empty.
    auto text = entry->second.find(language);
    if (text == entry->second.end())
        text = entry->second.find(Language::English);
    return text == entry->second.end() ? std::string() : text->second;
}

std::string Translate::Fill(std::string text, std::string_view value) {
    // In "Version {0}" the mark is found at 8 and its 3 characters are replaced. A later "{0}" or
    // a "{1}" stays.
    if (auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, value);
    return text;
}

std::string Translate::Get(Translation key) {
    // During shutdown the service is gone; English still reads well.
    Translate* service = Instance();
    return Lookup(key, service != nullptr ? service->_language : Language::English);
}

void Translate::OnCreate() {
    _listeners.clear();
    Language language = SystemLanguage();
    // A stored choice wins over the system language; one that cannot be parsed gives English.
    if (Platform::Prefs::HasKey(PrefsLanguage))
        language =
            ParseLanguage(Platform::Prefs::GetString(PrefsLanguage)).value_or(Language::English);
    // This also stores the language, so a system language picked on the first start is the stored
    // choice from then on.
    LoadLanguage(language);
}

void Translate::LoadLanguage(Language language) {
    _language = language;
    Platform::Prefs::SetString(PrefsLanguage, std::string(NameOf(language)));
    Platform::Prefs::Save();
    // A listener may register another one while it refreshes; that one comes next time.
    std::vector<Listener> listeners = _listeners;
    for (const Listener& entry : listeners) {
        // Checked right before each call, as an earlier listener's refresh may have destroyed this
        // one.
        if (entry.tracked && entry.alive.expired())
            continue;
        // The flag can outlive its object when someone else still holds it, so its value counts
        // too.
        if (entry.tracked && !*entry.alive.lock())
            continue;
        Platform::Guarded("translation refresh", [&] { entry.listener->UpdateTranslation(); });
    }
}

void Translate::LoadLanguage(int index) {
    if (index < 0 || index >= LanguageCount) {
        Platform::Log::Warning("No language with index " + std::to_string(index));
        return;
    }
    LoadLanguage(static_cast<Language>(index));
}

// Does not refresh the listener, and one registered twice is refreshed twice.
void Translate::RegisterListener(ITranslatable* listener) {
    if (listener == nullptr)
        return;
    Listener entry;
    entry.listener = listener;
    // A listener that is no Platform::Object cannot be tracked and must live as long as the
    // service.
    if (auto* object = dynamic_cast<Platform::Object*>(listener)) {
        entry.alive = object->AliveFlag();
        entry.tracked = true;
    }
    _listeners.push_back(std::move(entry));
}

}  // namespace Localization
