#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/singleton_component.hpp"

namespace Localization {

class ITranslatable;

// The translation service: the built-in table, the current language and the labels to refresh
// when it changes. The language is chosen when the service is created (stored choice, else the
// system language) and kept in the settings store under PrefsLanguage.
class Translate : public Utils::SingletonComponent<Translate> {
  public:
    enum class Language { English = 0, Slovene = 1, SerboCroatian = 2, Romanian = 3 };

    enum class Translation {
        All,
        Sdm,
        SedmiceHelp,
        Tbl,
        TblHelp,
        Mau,
        MauHelp,
        Cre,
        CreHelp,
        Settings,
        Language,
        Help,
        Sound,
        Or,
        JoinRandomRoom,
        CreateRoom,
        OfflineRoom,
        Create,
        JoinRoom,
        JoinPrivateRoom,
        Join,
        Connecting,
        Name,
        PlayerName,
        RoomName,
        Public,
        Players,
        Speed,
        SpeedFast,
        SpeedNormal,
        CardCount,
        ConfirmLeave,
        AddFriend,
        FirstTeam,
        SecondTeam,
        SelectGame,
        SelectAvatar,
        SelectCountry,
        Price,
        Play,
        PlayAgain,
        Friends,
        Send,
        AddBot,
        ReplaceWithBot,
        Invite,
        InviteFriends,
        InviteOthers,
        Accept,
        Decline,
        Logout,
        InvitationRequest,
        ShowInvitations,
        InvitationDeclined,
        Enter,
        Write,
        Confirm,
        Cancel,
        Close,
        Yes,
        No,
        SignIn,
        Loading,
        Signing,
        Inviting,
        LeaveExplanation,
        Leave,
        ExitExplanation,
        Exit,
        ErrOccured,
        ErrEnterPlayerName,
        ErrEnterRoomName,
        ErrRoomNameTaken,
        ErrRoomFull,
        ErrRoomDoesntExist,
        ErrIllegalMove,
        NoPublicRooms,
        PublicRooms,
        CoinsAmount,
        NotEnoughCoins,
        SelectGift,
        ReceivedGift,
        Bet,
        Block,
        Unblock,
        Accepted,
        Requests,
        Blocked,
        More,
        Add,
        LoginOrRegister,
        Login,
        Register,
        LostPassword,
        ResetPassword,
        ChangePassword,
        ChangeEmail,
        NoEmail,
        TokenInEmail,
        EmailIfPasswordLost,
        UseSameAccount,
        ErrUsernameRegistered,
        ErrWrongPassword,
        ErrUsernameNotFound,
        ErrEmailNotAttached,
        Username,
        Password,
        Email,
        Pin,
        EnterPin,
        Reset,
        Change,
        Leaderboard,
        Achievements,
        Quests,
        PastQuests,
        CurrentQuests,
        UpcomingQuests,
        Claim,
        Claimed,
        Best,
        Me,
        // This program's own, after the table's first 122 keys.
        Version,
        SameSizeAndPace,
        RemHelp,
        JoinCode,
        GameWon,
        GameDrawn,
        ThisGame,
        Total,
        AcesAndTens,
        TeamPoints,
        WaitingForPlayers,
        SortHand,
        LastTrick,
        LastCapture,
    };

    static constexpr int TranslationCount = 136;
    static constexpr int LanguageCount = 4;
    static constexpr const char* PrefsLanguage = "selectedLanguage";

    using Texts = std::map<Language, std::string>;
    using Table = std::map<Translation, Texts>;
    // Built once on first use; keys without an entry have no text in any language.
    static const Table& Translations();

    // The text of key in the current language (English when that language has none). A key
    // with no entry logs "Translation missing: <KeyName>" and gives the empty string.
    static std::string Get(Translation key);
    // The same lookup for a given language.
    static std::string Lookup(Translation key, Language language);
    // The text with its first "{0}" replaced by value.
    static std::string Fill(std::string text, std::string_view value);

    // Switches the language, stores its name and refreshes every registered listener.
    void LoadLanguage(Language language);
    void LoadLanguage(int index);
    // Listeners are refreshed in registration order; one that is a scene object is skipped
    // once it is destroyed. There is no unregistering.
    void RegisterListener(ITranslatable* listener);

    Language CurrentLanguage() const { return _language; }

    static std::string_view NameOf(Translation key);
    static std::string_view NameOf(Language language);
    static std::optional<Translation> ParseTranslation(std::string_view name);
    static std::optional<Language> ParseLanguage(std::string_view name);

    // The language of a POSIX locale name ("sl_SI.UTF-8" is Slovene; unknown is English).
    static Language LanguageFromLocale(std::string_view locale);
    // The system language from LC_ALL, LC_MESSAGES and LANG, the first one set.
    static Language SystemLanguage();

  protected:
    void OnCreate() override;

  private:
    struct Listener {
        ITranslatable* listener = nullptr;
        std::weak_ptr<bool> alive;
        bool tracked = false;  // a scene object whose life we can see
    };

    Language _language = Language::English;
    std::vector<Listener> _listeners;
};

}  // namespace Localization
