// The translation table: every row in English, Slovene, Serbo-Croatian (Latin letters) and
// Romanian. Inviting and ErrOccured have no row; asking for them is logged.

#include "localization/rules_texts.hpp"
#include "localization/translate.hpp"

namespace Localization {

namespace {

using L = Translate::Language;
using T = Translate::Translation;

// Collects rows into a table. Row writes one key's four texts, Rules gets them from a function and
// passes them to Row, and Take hands the finished table out. Each row has a text for all four
// languages, so Lookup's step back to English is not needed for rows built here.
class TableBuilder {
  public:
    // Takes the texts in the fixed order English, Slovene, Serbo-Croatian, Romanian. All four are
    // plain strings, so the compiler cannot notice two that are swapped. They are taken by value
    // and moved into the map, which saves a second copy.
    void Row(T key, std::string en, std::string sl, std::string sh, std::string ro) {
        // operator[] creates the entry for a new key. A second row for the same key would
        // overwrite the first without a word, so a key should have one row.
        Translate::Texts& texts = _table[key];
        texts[L::English] = std::move(en);
        texts[L::Slovene] = std::move(sl);
        texts[L::SerboCroatian] = std::move(sh);
        texts[L::Romanian] = std::move(ro);
    }
    // A rules text, in each language.
    void Rules(T key, std::string_view (*text)(L)) {
        // text is called once per language. The explicit std::string copies each view's
        // characters, so the table does not depend on the storage behind the view.
        Row(key, std::string(text(L::English)), std::string(text(L::Slovene)),
            std::string(text(L::SerboCroatian)), std::string(text(L::Romanian)));
    }

    // Moves the table out instead of copying its many strings. The builder is spent afterwards, so
    // this comes last.
    Translate::Table Take() { return std::move(_table); }

  private:
    Translate::Table _table;
};

// Runs from the static in Translations(). To add a key, put it in the enum, give it the same place
// in kKeyNames, raise TranslationCount and add a row here. A key left without a row still
// compiles; Lookup then logs it and returns an empty string.
Translate::Table Build() {
    TableBuilder b;
    // A word that is the same in each language is still written four times. An empty string would
    // not fall back to English: Lookup would find it and return it as the text.
    b.Row(T::All, "cardroom", "cardroom", "cardroom", "cardroom");
    b.Row(T::Sdm, "Sevens", "Sedmice", "Sedmice", "Septica");
    // Passes the function itself, not its result; Rules calls it with each language in turn.
    b.Rules(T::SedmiceHelp, &RulesTexts::Sevens);
    b.Row(T::Tbl, "Tablanet", "Tabla", "Tablic", "Tablanet");
    b.Rules(T::TblHelp, &RulesTexts::Tablanet);
    b.Row(T::Mau, "Mau Mau", "Mau Mau", "Mau Mau", "Mau Mau");
    b.Rules(T::MauHelp, &RulesTexts::MauMau);
    b.Row(T::Cre, "Crazy Eights", "Nore osmice", "Lude osmice", "Optul nebun");
    b.Rules(T::CreHelp, &RulesTexts::CrazyEights);
    // RemHelp comes far later in the enum, yet its row can stand with the other rules texts
    // because the map is keyed by enum value.
    b.Rules(T::RemHelp, &RulesTexts::Remi);
    // With IsUpperCase set, the Romanian text shows as SETĂRI: ă is 0x103, odd and in the first
    // Extended-A run, so ToUpper gives 0x102. The texts must stay UTF-8 for that.
    b.Row(T::Settings, "Settings", "Nastavitve", "Podešavanja", "Setări");
    // Each column names its own language, so looking the key up in the current language gives that
    // language's name.
    b.Row(T::Language, "english", "slovenščina", "srpskohrvatski ", "română");
    b.Row(T::Help, "Game Rules", "Pravila igre", "Pravila igre", "Regulile jocului");
    b.Row(T::Sound, "Sound", "Zvok", "Zvuk", "Sunet");
    b.Row(T::Or, "or", "ali", "ili", "sau");
    b.Row(T::JoinRandomRoom, "Join Random Room", "Pridruži se naključni sobi",
          "Udji u bilo koju sobu", "Alătură-te unei camere de joc oarecare");
    b.Row(T::CreateRoom, "Create Room", "Ustvari sobo", "Otvori sobu", "Creează o cameră de joc");
    // Scene objects carry the key name, not the wording: OfflineRoomLabel shows "Play Against
    // Computer". The wording can change here alone, but a new key name means renaming those
    // objects.
    b.Row(T::OfflineRoom, "Play Against Computer", "Igraj proti računalniku",
          "Igraj protiv kompjutera", "Joacă împotriva calculatorului");
    b.Row(T::Create, "Create", "Ustvari", "Otvori", "Creează");
    b.Row(T::JoinRoom, "Join Room", "Pridruži se sobi", "Udji u sobu", "Intră în camera de joc");
    b.Row(T::JoinPrivateRoom, "Join Private Room", "Pridruži se zasebni sobi",
          "Udji u privatnu sobu", "Intră într-o cameră privată");
    b.Row(T::Join, "Join", "Pridruži se", "Udji", "Alătură-te");
    b.Row(T::Connecting, "Connecting...", "Povezovanje...", "Povezivanje...", "Se conectează...");
    b.Row(T::Name, "Name", "Ime", "Ime", "Nume");
    b.Row(T::PlayerName, "Player name", "Ime igralca", "Ime igrača", "Numele jucătorului");
    b.Row(T::RoomName, "Room name", "Ime sobe", "Ime sobe", "Numele camerei de joc");
    b.Row(T::JoinCode, "Join code", "Koda za vstop", "Kod za ulaz", "Codul de intrare");
    b.Row(T::Public, "For everyone", "Za vse", "Za sve", "Pentru toți");
    b.Row(T::Players, "Players", "Igralci", "Igrači", "Jucători");
    b.Row(T::Speed, "Speed", "Hitrost", "Brzina", "Viteză");
    b.Row(T::SpeedFast, "Fast", "hitra", "brza", "rapid");
    // SpeedNormal reads as slow in all four languages, so the pair offers fast and slow; go by the
    // text, not the key name.
    b.Row(T::SpeedNormal, "Slow", "počasna", "spora", "lent");
    b.Row(T::CardCount, "Number of cards", "Število kart", "Broj karata", "Numărul de cărți");
    b.Row(T::ConfirmLeave, "Ask before leaving a room", "Vprašaj pred odhodom iz sobe",
          "Pitaj pre izlaska iz sobe", "Întreabă înainte de a ieși din cameră");
    b.Row(T::AddFriend, "Add friend", "Dodaj prijatelja", "Dodaj prijatelja", "Adaugă un prieten");
    b.Row(T::FirstTeam, "1st team", "1. ekipa", "1. tim", "Echipa 1");
    b.Row(T::SecondTeam, "2nd team", "2. ekipa", "2. tim", "Echipa 2");
    b.Row(T::SelectGame, "Select game", "Izberi igro", "Izaberi igru", "Alege jocul");
    b.Row(T::SelectAvatar, "Select avatar", "Izberi avatarja", "Izaberi avatar", "Alege avatarul");
    b.Row(T::SelectCountry, "Select flag", "Izberi zastavo", "Izaberi zastavu", "Alege steagul");
    b.Row(T::Price, "Price", "Cena", "Cena", "Preț");
    b.Row(T::Play, "Play", "Igraj", "Igraj", "Joacă");
    b.Row(T::PlayAgain, "Do you want a new round?", "Ali želiš še eno rundo?",
          "Da li hočeš još jednu rundu?", "Vrei încă o rundă?");
    b.Row(T::Friends, "Friends", "Prijatelji", "Prijatelji", "Prieteni");
    b.Row(T::Send, "Send", "Pošlji", "Pošalji", "Trimite");
    b.Row(T::AddBot, "Add computer player", "Dodaj računalniškega igralca",
          "Dodaj kompjuterskog igrača", "Adaugă un jucător calculator");
    b.Row(T::ReplaceWithBot, "Replace with computer", "Zamenjaj z računalnikom",
          "Zameni s kompjuterom", "Înlocuiește cu calculatorul");
    b.Row(T::Invite, "Invite", "Povabi", "Pozovi", "Invită");
    b.Row(T::InviteFriends, "Invite friends", "Povabi prijatelje", "Pozovi prijatelje",
          "Invită prieteni");
    b.Row(T::InviteOthers, "Invite others", "Povabi druge", "Pozovi druge", "Invită pe alții");
    b.Row(T::Accept, "Accept", "Sprejmi", "Prihvati", "Acceptă");
    b.Row(T::Decline, "Decline", "Zavrni", "Odbij", "Refuză");
    b.Row(T::Logout, "Log out", "Odjava", "Odjava", "Deconectare");
    // {0} is the place for Fill's value and must be in all four texts. With "Bot 1" the English
    // text becomes "Bot 1 invites you to a game."; a text without the mark would come back
    // unchanged and drop the value.
    b.Row(T::InvitationRequest, "{0} invites you to a game.", "{0} te vabi na igro.",
          "{0} te poziva na igru.", "{0} te invită la un joc.");
    b.Row(T::ShowInvitations, "Show invitations", "Pokaži povabila", "Prikaži pozive",
          "Arată invitațiile");
    b.Row(T::InvitationDeclined, "The invitation was declined.", "Povabilo je bilo zavrnjeno.",
          "Poziv je odbijen.", "Invitația a fost refuzată.");
    b.Row(T::Enter, "Enter", "Vstopi", "Udji", "Intră");
    b.Row(T::Write, "Write...", "Piši...", "Piši...", "Scrie...");
    b.Row(T::Confirm, "Confirm", "Potrdi", "Potvrdi", "Confirmă");
    b.Row(T::Cancel, "Cancel", "Prekliči", "Otkaži", "Anulează");
    b.Row(T::Close, "Close", "Zapri", "Zatvori", "Închide");
    b.Row(T::Yes, "Yes", "Da", "Da", "Da");
    b.Row(T::No, "No", "Ne", "Ne", "Nu");
    // Same as Login in three languages, differing only in English ("Sign in", "Log in"). They are
    // separate keys, so a change to one does not reach the other.
    b.Row(T::SignIn, "Sign in", "Prijava", "Prijava", "Autentificare");
    b.Row(T::Loading, "Loading...", "Nalaganje...", "Učitavanje...", "Se încarcă...");
    b.Row(T::Signing, "Signing in...", "Prijavljanje...", "Prijavljivanje...", "Se autentifică...");
    // Leave and LeaveExplanation concern the room, Exit and ExitExplanation the whole game.
    // Romanian uses the same words for both pairs, so the two questions read alike there.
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
    b.Row(T::ErrIllegalMove, "Move not allowed", "Nedovoljena poteza", "Nedozvoljen potez",
          "Mutare nepermisă");
    b.Row(T::NoPublicRooms, "Currently there are no public rooms.", "Trenutno ni javnih sob.",
          "Trenutno nema javnih soba.", "Momentan nu există camere de joc publice.");
    b.Row(T::PublicRooms, "Public rooms", "Javne sobe", "Javne sobe", "Camere de joc publice");
    // The value is text, so a caller turns the amount into a string first. No plural rule is
    // applied: 5 gives "5 coins", with the same wording for other amounts.
    b.Row(T::CoinsAmount, "{0} coins", "{0} žetonov", "{0} žetona", "{0} monede");
    b.Row(T::NotEnoughCoins, "You don't have enough coins.", "Nimate dovolj žetonov.",
          "Nemate dovoljno žetona.", "Nu ai destule monede.");
    b.Row(T::SelectGift, "Select a gift", "Izberi darilo", "Izaberi poklon", "Alege un cadou");
    // The mark may stand anywhere, as Fill searches for it: here it follows the first word in all
    // four languages, while in InvitationRequest it opens the sentence.
    b.Row(T::ReceivedGift, "User {0} sent you a gift.", "Oseba {0} ti je poslala darilo.",
          "Osoba {0} ti je poslala poklon.", "Utilizatorul {0} ți-a trimis un cadou.");
    b.Row(T::Bet, "Bet", "Stava", "Opklada", "Pariu");
    b.Row(T::Block, "Block", "Blokiraj", "Blokiraj", "Blochează");
    b.Row(T::Unblock, "Unblock", "Odblokiraj", "Odblokiraj", "Deblochează");
    b.Row(T::Accepted, "Accepted", "Sprejeto", "Prihvaćeno", "Acceptat");
    b.Row(T::Requests, "Requests", "Prošnje", "Zahtevi", "Cereri");
    b.Row(T::Blocked, "Blocked", "Blokirani", "Blokirani", "Blocați");
    b.Row(T::More, "More", "Več", "Više", "Mai mult");
    b.Row(T::Add, "Add", "Dodaj", "Dodaj", "Adaugă");
    b.Row(T::LoginOrRegister, "Log in or register", "Prijava ali registracija",
          "Prijava ili registracija", "Autentifică-te sau înregistrează-te");
    b.Row(T::Login, "Log in", "Prijava", "Prijava", "Autentificare");
    b.Row(T::Register, "Register", "Registracija", "Registracija", "Înregistrare");
    b.Row(T::LostPassword, "Lost password?", "Pozabljeno geslo?", "Zaboravljena lozinka?",
          "Ai uitat parola?");
    b.Row(T::ResetPassword, "Reset password", "Ponastavi geslo", "Resetuj lozinku",
          "Resetează parola");
    b.Row(T::ChangePassword, "Change password", "Spremeni geslo", "Promeni lozinku",
          "Schimbă parola");
    b.Row(T::ChangeEmail, "Change e-mail", "Spremeni e-pošto", "Promeni e-poštu",
          "Schimbă adresa de e-mail");
    // Speaks of the account, while ErrEmailNotAttached speaks of the username; two keys keep both
    // wordings.
    b.Row(T::NoEmail, "No e-mail address is linked to this account.",
          "Ta račun nima e-poštnega naslova.", "Ovaj nalog nema adresu e-pošte.",
          "Niciun e-mail nu este legat de acest cont.");
    b.Row(T::TokenInEmail, "We sent a code to your e-mail address.",
          "Na tvoj e-poštni naslov smo poslali kodo.", "Poslali smo kod na tvoju adresu e-pošte.",
          "Ți-am trimis un cod pe adresa de e-mail.");
    b.Row(T::EmailIfPasswordLost, "Add an e-mail address in case you forget your password.",
          "Dodaj e-poštni naslov, če pozabiš geslo.",
          "Dodaj adresu e-pošte u slučaju da zaboraviš lozinku.",
          "Adaugă o adresă de e-mail în caz că îți uiți parola.");
    b.Row(T::UseSameAccount, "Use the same account on all your devices.",
          "Isti račun uporabljaj na vseh svojih napravah.",
          "Koristi isti nalog na svim svojim uređajima.",
          "Folosește același cont pe toate dispozitivele tale.");
    b.Row(T::ErrUsernameRegistered, "This username is already registered.",
          "To uporabniško ime je že registrirano.", "Ovo korisničko ime je već registrovano.",
          "Acest nume de utilizator este deja înregistrat.");
    b.Row(T::ErrWrongPassword, "Wrong password.", "Napačno geslo.", "Pogrešna lozinka.",
          "Parolă greșită.");
    b.Row(T::ErrUsernameNotFound, "Username not found.", "Uporabniško ime ne obstaja.",
          "Korisničko ime ne postoji.", "Numele de utilizator nu există.");
    b.Row(T::ErrEmailNotAttached, "No e-mail address is linked to this username.",
          "To uporabniško ime nima e-poštnega naslova.", "Ovo korisničko ime nema adresu e-pošte.",
          "Niciun e-mail nu este legat de acest nume de utilizator.");
    b.Row(T::Username, "Username", "Uporabniško ime", "Korisničko ime", "Nume de utilizator");
    b.Row(T::Password, "Password", "Geslo", "Lozinka", "Parolă");
    b.Row(T::Email, "E-mail", "E-pošta", "E-pošta", "E-mail");
    b.Row(T::Pin, "PIN", "PIN", "PIN", "PIN");
    b.Row(T::EnterPin, "Enter PIN", "Vnesi PIN", "Unesi PIN", "Introdu PIN-ul");
    b.Row(T::Reset, "Reset", "Ponastavi", "Resetuj", "Resetează");
    b.Row(T::Change, "Change", "Spremeni", "Promeni", "Schimbă");
    b.Row(T::Leaderboard, "Leaderboard", "Lestvica", "Rang lista", "Clasament");
    b.Row(T::Achievements, "Achievements", "Dosežki", "Dostignuća", "Realizări");
    b.Row(T::Quests, "Quests", "Naloge", "Zadaci", "Misiuni");
    b.Row(T::PastQuests, "Past quests", "Pretekle naloge", "Prošli zadaci", "Misiuni trecute");
    b.Row(T::CurrentQuests, "Current quests", "Trenutne naloge", "Trenutni zadaci",
          "Misiuni curente");
    b.Row(T::UpcomingQuests, "Upcoming quests", "Prihajajoče naloge", "Predstojeći zadaci",
          "Misiuni viitoare");
    b.Row(T::Claim, "Claim", "Prevzemi", "Preuzmi", "Revendică");
    b.Row(T::Claimed, "Claimed", "Prevzeto", "Preuzeto", "Revendicat");
    b.Row(T::Best, "Best", "Najboljši", "Najbolji", "Cel mai bun");
    b.Row(T::Me, "Me", "Jaz", "Ja", "Eu");
    // The label's Value fills the mark: "7" gives "Version 7". While Value is empty,
    // TranslatableText skips Fill and the label shows "{0}" as it stands.
    b.Row(T::Version, "Version {0}", "Različica {0}", "Verzija {0}", "Versiunea {0}");
    b.Row(T::SameSizeAndPace, "Same size and pace", "Enaka velikost in hitrost",
          "Ista veličina i brzina", "Aceeași mărime și viteză");
    b.Row(T::GameWon, "{0} wins!", "{0} zmaga!", "{0} pobeđuje!", "{0} câștigă!");
    b.Row(T::GameDrawn, "A draw", "Neodločeno", "Nerešeno", "Egalitate");
    b.Row(T::ThisGame, "This game", "Ta igra", "Ova igra", "Acest joc");
    b.Row(T::Total, "Total", "Skupaj", "Ukupno", "În total");
    b.Row(T::AcesAndTens, "Aces and tens", "Asi in desetke", "Asovi i desetke", "Ași și zeci");
    b.Row(T::TeamPoints, "Team points", "Točke ekipe", "Poeni tima", "Punctele echipei");
    // Two marks, but Fill replaces only the first "{0}": with 2 the text is "Waiting for players:
    // 2 of {1}". The code that shows this text has to replace {1} itself.
    b.Row(T::WaitingForPlayers, "Waiting for players: {0} of {1}", "Čakamo na igralce: {0} od {1}",
          "Čekamo igrače: {0} od {1}", "Se așteaptă jucători: {0} din {1}");
    b.Row(T::SortHand, "Sort", "Uredi", "Sortiraj", "Sortează");
    b.Row(T::LastTrick, "Last trick", "Zadnji štih", "Poslednji štih", "Ultima levată");
    // LastCapture is the enum's last value, which the static_assert in translate.cpp relies on. A
    // key added after it needs that check moved to the new last key.
    b.Row(T::LastCapture, "Last capture", "Zadnji vzetek", "Poslednje nošenje", "Ultima captură");
    // The table must be complete here, since Translations hands it out only as const.
    return b.Take();
}

}  // namespace

// The local static makes the first call build the table; C++ makes other threads that arrive
// meanwhile wait for it. If Build throws, nothing is kept and the next call tries again. The
// reference stays valid until static objects are destroyed at program exit, so it must not be used
// after that.
const Translate::Table& Translate::Translations() {
    // Immutable once built, so one table serves every engine in the process.
    static const Table table = Build();
    return table;
}

}  // namespace Localization
