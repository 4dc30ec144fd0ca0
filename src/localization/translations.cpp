// The translation table. Rows give English, Slovene, Serbo-Croatian (Latin script) and, where
// it has one, Romanian; every other cell falls back to English.

#include "localization/rules_texts.hpp"
#include "localization/translate.hpp"

namespace Localization {

namespace {

using L = Translate::Language;
using T = Translate::Translation;

class TableBuilder {
  public:
    // English, Slovene and Serbo-Croatian, plus Romanian when ro is not empty.
    void Row(T key, std::string en, std::string sl, std::string sh, std::string ro = {}) {
        Translate::Texts& texts = _table[key];
        texts[L::English] = std::move(en);
        texts[L::Slovene] = std::move(sl);
        texts[L::SerboCroatian] = std::move(sh);
        if (!ro.empty())
            texts[L::Romanian] = std::move(ro);
    }
    void English(T key, std::string en) { _table[key][L::English] = std::move(en); }

    Translate::Table Take() { return std::move(_table); }

  private:
    Translate::Table _table;
};

Translate::Table Build() {
    TableBuilder b;
    b.Row(T::All, "cardroom", "cardroom", "cardroom", "cardroom");
    b.Row(T::Sdm, "Sevens", "Sedmice", "Sedmice", "Septica");
    b.English(T::SedmiceHelp, std::string(RulesTexts::Sevens()));
    b.Row(T::Tbl, "Tablanet", "Tabla", "Tablic");
    b.English(T::TblHelp, std::string(RulesTexts::Tablanet()));
    b.English(T::Mau, "Mau Mau");
    b.English(T::MauHelp, std::string(RulesTexts::MauMau()));
    b.English(T::Cre, "Crazy Eights");
    b.English(T::CreHelp, std::string(RulesTexts::CrazyEights()));
    b.Row(T::Settings, "Settings", "Nastavitve", "Podešavanja", "Setări");
    b.Row(T::Language, "english", "slovenščina", "srpskohrvatski ", "română");
    b.Row(T::Help, "Game Rules", "Pravila igre", "Pravila igre", "Regulile jocului");
    b.Row(T::Sound, "Sound", "Zvok", "Zvuk", "Sunet");
    b.Row(T::Or, "or", "ali", "ili");
    b.Row(T::JoinRandomRoom, "Join Random Room", "Pridruži se naključni sobi",
          "Udji u bilo koju sobu", "Alătură-te unei camere de joc oarecare");
    b.Row(T::CreateRoom, "Create Room", "Ustvari sobo", "Otvori sobu", "Creează o cameră de joc");
    b.Row(T::OfflineRoom, "Play Against Computer", "Igraj proti računalniku",
          "Igraj protiv kompjutera");
    b.Row(T::Create, "Create", "Ustvari", "Otvori", "Creează");
    b.Row(T::JoinRoom, "Join Room", "Pridruži se sobi", "Udji u sobu", "Intră în camera de joc");
    b.Row(T::JoinPrivateRoom, "Join Private Room", "Pridruži se zasebni sobi",
          "Udji u privatnu sobu");
    b.Row(T::Join, "Join", "Pridruži se", "Udji", "Alătură-te");
    b.Row(T::Connecting, "Connecting...", "Povezovanje...", "Povezivanje...");
    b.Row(T::Name, "Name", "Ime", "Ime");
    b.Row(T::PlayerName, "Player name", "Ime igralca", "Ime igrača", "Numele jucătorului");
    b.Row(T::RoomName, "Room name", "Ime sobe", "Ime sobe", "Numele camerei de joc");
    b.Row(T::Public, "For everyone", "Za vse", "Za sve");
    b.Row(T::Players, "Players", "Igralci", "Igrači", "Jucători");
    b.Row(T::Speed, "Speed", "Hitrost", "Brzina", "Viteză");
    b.Row(T::SpeedFast, "Fast", "hitra", "brza", "rapid");
    b.Row(T::SpeedNormal, "Slow", "počasna", "spora");
    b.Row(T::CardCount, "Number of cards", "Število kart", "Broj karata");
    b.Row(T::ConfirmLeave, "Ask before leaving a room", "Vprašaj pred odhodom iz sobe",
          "Pitaj pre izlaska iz sobe");
    b.Row(T::AddFriend, "Add friend", "Dodaj prijatelja", "Dodaj prijatelja");
    b.Row(T::FirstTeam, "1st team", "1. ekipa", "1. tim");
    b.Row(T::SecondTeam, "2nd team", "2. ekipa", "2. tim");
    b.Row(T::SelectGame, "Select game", "Izberi igro", "Izaberi igru", "Alege jocul");
    b.Row(T::SelectAvatar, "Select avatar", "Izberi avatarja", "Izaberi avatar", "Alege avatarul");
    b.Row(T::SelectCountry, "Select flag", "Izberi zastavo", "Izaberi zastavu", "Alege steagul");
    b.Row(T::Price, "Price", "Cena", "Cena");
    b.Row(T::Play, "Play", "Igraj", "Igraj", "Joacă");
    b.Row(T::PlayAgain, "Do you want a new round?", "Ali želiš še eno rundo?",
          "Da li hočeš još jednu rundu?");
    b.Row(T::Friends, "Friends", "Prijatelji", "Prijatelji");
    b.Row(T::Send, "Send", "Pošlji", "Pošalji", "Trimite");
    b.Row(T::AddBot, "Add computer player", "Dodaj računalniškega igralca",
          "Dodaj kompjuterskog igrača");
    b.Row(T::ReplaceWithBot, "Replace with computer", "Zamenjaj z računalnikom",
          "Zameni s kompjuterom");
    b.Row(T::Invite, "Invite", "Povabi", "Pozovi");
    b.Row(T::InviteFriends, "Invite friends", "Povabi prijatelje", "Pozovi prijatelje");
    b.Row(T::InviteOthers, "Invite others", "Povabi druge", "Pozovi druge");
    b.Row(T::Accept, "Accept", "Sprejmi", "Prihvati");
    b.Row(T::Decline, "Decline", "Zavrni", "Odbij");
    b.Row(T::Logout, "Log out", "Odjava", "Odjava");
    b.Row(T::InvitationRequest, "{0} invites you to a game.", "{0} te vabi na igro.",
          "{0} te poziva na igru.");
    b.Row(T::ShowInvitations, "Show invitations", "Pokaži povabila", "Prikaži pozive");
    b.Row(T::InvitationDeclined, "The invitation was declined.", "Povabilo je bilo zavrnjeno.",
          "Poziv je odbijen.");
    b.Row(T::Enter, "Enter", "Vstopi", "Udji");
    b.Row(T::Write, "Write...", "Piši...", "Piši...", "Scrie...");
    b.Row(T::Confirm, "Confirm", "Potrdi", "Potvrdi", "Confirmă");
    b.Row(T::Cancel, "Cancel", "Prekliči", "Otkaži", "Anulează");
    b.Row(T::Close, "Close", "Zapri", "Zatvori", "Închide");
    b.Row(T::Yes, "Yes", "Da", "Da", "Da");
    b.Row(T::No, "No", "Ne", "Ne", "Nu");
    b.Row(T::SignIn, "Sign in", "Prijava", "Prijava");
    b.Row(T::Loading, "Loading...", "Nalaganje...", "Učitavanje...", "Se încarcă...");
    b.Row(T::Signing, "Signing in...", "Prijavljanje...", "Prijavljivanje...");
    b.Row(T::LeaveExplanation, "Do you want to leave the room?", "Res želiš zapustiti sobo?",
          "Želite li zaista napustiti sobo?", "Dorești să ieși?");
    b.Row(T::Leave, "Leave", "Zapusti", "Napusti", "Ieși");
    b.Row(T::ExitExplanation, "Do you want to stop the game?", "Res želiš končati igro?",
          "Želite li zaista prekiniti igru?", "Dorești să ieși?");
    b.Row(T::Exit, "Stop", "Končaj", "Prekini", "Ieși");
    b.Row(T::ErrEnterPlayerName, "Enter player name.", "Vnesi igralno ime.",
          "Unesi vaše ime za igru.", "Introdu numele jucătorului.");
    b.Row(T::ErrEnterRoomName, "Enter room name.", "Vnesi ime sobe.", "Unesi ime sobe.",
          "Introdu numele camerei de joc.");
    b.Row(T::ErrRoomNameTaken, "There is already a room with this name.",
          "Soba s tem imenom že obstaja.", "Soba sa tem imenom več postoji.",
          "O cameră cu acest nume există deja.");
    b.Row(T::ErrRoomFull, "Room is full.", "Soba je polna.", "Soba je puna.",
          "Camera de joc este plină.");
    b.Row(T::ErrRoomDoesntExist, "Room doesn't exist.", "Soba ne obstaja.", "Soba ne postoji.",
          "Camera de joc nu există.");
    b.Row(T::ErrIllegalMove, "Move not allowed", "Nedovoljena poteza", "Nedozvoljen potez");
    b.Row(T::NoPublicRooms, "Currently there are no public rooms.", "Trenutno ni javnih sob.",
          "Trenutno nema javnih soba.");
    b.Row(T::PublicRooms, "Public rooms", "Javne sobe", "Javne sobe", "Camere de joc publice");
    b.Row(T::CoinsAmount, "{0} coins", "{0} žetonov", "{0} žetona");
    b.Row(T::NotEnoughCoins, "You don't have enough coins.", "Nimate dovolj žetonov.",
          "Nemate dovoljno žetona.");
    b.Row(T::SelectGift, "Select a gift", "Izberi darilo", "Izaberi poklon", "Alege un cadou");
    b.Row(T::ReceivedGift, "User {0} sent you a gift.", "Oseba {0} ti je poslala darilo.",
          "Osoba {0} ti je poslala poklon.");
    b.Row(T::Bet, "Bet", "Stava", "Opklada");
    b.Row(T::Block, "Block", "Blokiraj", "Blokiraj");
    b.Row(T::Unblock, "Unblock", "Odblokiraj", "Odblokiraj");
    b.Row(T::Accepted, "Accepted", "Sprejeto", "Prihvaćeno");
    b.Row(T::Requests, "Requests", "Prošnje", "Zahtevi");
    b.Row(T::Blocked, "Blocked", "Blokirani", "Blokirani");
    b.Row(T::More, "More", "Več", "Više");
    b.Row(T::Add, "Add", "Dodaj", "Dodaj");
    b.Row(T::LoginOrRegister, "Log in or register", "Prijava ali registracija",
          "Prijava ili registracija");
    b.Row(T::Login, "Log in", "Prijava", "Prijava");
    b.Row(T::Register, "Register", "Registracija", "Registracija");
    b.Row(T::LostPassword, "Lost password?", "Pozabljeno geslo?", "Zaboravljena lozinka?");
    b.Row(T::ResetPassword, "Reset password", "Ponastavi geslo", "Resetuj lozinku");
    b.Row(T::ChangePassword, "Change password", "Spremeni geslo", "Promeni lozinku");
    b.Row(T::ChangeEmail, "Change e-mail", "Spremeni e-pošto", "Promeni e-poštu");
    b.Row(T::NoEmail, "No e-mail address is linked to this account.",
          "Ta račun nima e-poštnega naslova.", "Ovaj nalog nema adresu e-pošte.");
    b.Row(T::TokenInEmail, "We sent a code to your e-mail address.",
          "Na tvoj e-poštni naslov smo poslali kodo.", "Poslali smo kod na tvoju adresu e-pošte.");
    b.Row(T::EmailIfPasswordLost, "Add an e-mail address in case you forget your password.",
          "Dodaj e-poštni naslov, če pozabiš geslo.",
          "Dodaj adresu e-pošte u slučaju da zaboraviš lozinku.");
    b.Row(T::UseSameAccount, "Use the same account on all your devices.",
          "Isti račun uporabljaj na vseh svojih napravah.",
          "Koristi isti nalog na svim svojim uređajima.");
    b.Row(T::ErrUsernameRegistered, "This username is already registered.",
          "To uporabniško ime je že registrirano.", "Ovo korisničko ime je već registrovano.");
    b.Row(T::ErrWrongPassword, "Wrong password.", "Napačno geslo.", "Pogrešna lozinka.");
    b.Row(T::ErrUsernameNotFound, "Username not found.", "Uporabniško ime ne obstaja.",
          "Korisničko ime ne postoji.");
    b.Row(T::ErrEmailNotAttached, "No e-mail address is linked to this username.",
          "To uporabniško ime nima e-poštnega naslova.", "Ovo korisničko ime nema adresu e-pošte.");
    b.Row(T::Username, "Username", "Uporabniško ime", "Korisničko ime");
    b.Row(T::Password, "Password", "Geslo", "Lozinka");
    b.English(T::Email, "E-mail");
    b.English(T::Pin, "PIN");
    b.Row(T::EnterPin, "Enter PIN", "Vnesi PIN", "Unesi PIN");
    b.Row(T::Reset, "Reset", "Ponastavi", "Resetuj");
    b.Row(T::Change, "Change", "Spremeni", "Promeni");
    b.Row(T::Leaderboard, "Leaderboard", "Lestvica", "Rang lista");
    b.Row(T::Achievements, "Achievements", "Dosežki", "Dostignuća");
    b.Row(T::Quests, "Quests", "Naloge", "Zadaci");
    b.Row(T::PastQuests, "Past quests", "Pretekle naloge", "Prošli zadaci");
    b.Row(T::CurrentQuests, "Current quests", "Trenutne naloge", "Trenutni zadaci");
    b.Row(T::UpcomingQuests, "Upcoming quests", "Prihajajoče naloge", "Predstojeći zadaci");
    b.Row(T::Claim, "Claim", "Prevzemi", "Preuzmi");
    b.Row(T::Claimed, "Claimed", "Prevzeto", "Preuzeto");
    b.Row(T::Best, "Best", "Najboljši", "Najbolji");
    b.Row(T::Me, "Me", "Jaz", "Ja");
    return b.Take();
}

}  // namespace

const Translate::Table& Translate::Translations() {
    // Immutable once built, so one table serves every engine in the process.
    static const Table table = Build();
    return table;
}

}  // namespace Localization
