// The help texts in Romanian.

#include "localization/rules_texts.hpp"

namespace Localization {

namespace {

// The other language files use the same five constant names; the unnamed namespace keeps them from
// clashing. The trick is called levată throughout, and giving it up is worded as on the button
// text of ActionLabel, so the two should change together. An example of the taking rule: a nine is
// led, then come a seven, a nine and a king; the third player holds the trick, because the last
// card that was a nine or a seven decides.
constexpr std::string_view kSevens = R"(REGULI

Septica se joacă în două echipe cu 32 de cărți: șeptari, optari, nouari, decari, valeți, dame, popi și ași. La patru jucători, partenerii stau față în față; la doi jucători, fiecare jucător este o echipă. Culorile nu contează și nicio valoare nu o bate pe alta.

Fiecare jucător ține patru cărți. Cel care deschide pune orice carte pentru a începe o levată, iar fiecare jucător care urmează adaugă pe rând o carte, oricare dorește. Levata este a jucătorului care a pus ultimul o carte de valoarea deschisă sau un șeptar; șeptarul contează mereu ca valoarea deschisă.

Când rândul ajunge din nou la cel care a deschis, iar levata este a celeilalte echipe, acesta poate continua cu o altă carte de valoarea deschisă sau cu un șeptar, iar levata mai face o dată turul mesei. Dacă nu poate sau nu vrea să continue, cedează levata.

Jucătorul care ia levata o strânge pentru echipa sa și o deschide pe următoarea. După fiecare levată, fiecare jucător trage din pachet până la patru cărți, începând cu cel care a luat levata. Când pachetul se termină, cărțile din mână se joacă până la capăt.

PUNCTAJ

Așii și decarii sunt cărțile valoroase; sunt opt. Câștigă echipa care ia mai mult de patru dintre ele. La patru fiecare, câștigă echipa care a luat ultima levată. Fiecare jucător al echipei câștigătoare primește un punct, iar echipa câștigătoare deschide jocul următor.

CĂRȚI SPECIALE

Șeptar: contează ca valoarea deschisă, așa că ia levata și îi permite celui care a deschis să continue.

regulile cardroom)";

// Every selected card must fit into a group. With a popă, worth 14, a player may take 9, 5 and
// another popă, since 9 + 5 and 14 each reach the value; adding a 3 to the selection would spoil
// the capture. The 3 points for more cards need at least 27 of the 52, because 26 each is a tie
// and gives them to nobody.
constexpr std::string_view kTablanet = R"(REGULI

Tablanet se joacă în două echipe cu pachetul întreg de 52 de cărți. La patru jucători, partenerii stau față în față și își împart cărțile strânse; la doi jucători, fiecare jucător este o echipă.

Patru cărți se așază cu fața în sus pe masă, iar fiecare jucător primește șase cărți, câte trei. Când toate mâinile sunt goale, fiecare jucător mai primește șase cărți, până se termină pachetul.

La rândul tău joci o carte. Alege cărțile de pe masă pe care vrei să le iei și joacă o carte din mână: le iei dacă pot fi împărțite în grupuri ale căror valori adunate dau fiecare valoarea cărții tale. O singură carte de aceeași valoare este un grup. Dacă nu alegi nimic, cartea ta se pune pe masă.

Cărțile valorează numărul lor; valetul valorează 12, dama 13 și popa 14. Asul valorează 1 sau 11, iar un as de pe masă poate valora 11.

O luare care golește masa se numește tabla. Când ultima mână a fost jucată, cărțile rămase pe masă revin echipei care a luat ultima.

PUNCTAJ

Fiecare as, popă, damă, valet și decar aduce 1 punct, decarul de caro 2 puncte și doiarul de treflă 1 punct: 22 de puncte în total. Echipa cu mai multe cărți primește încă 3 puncte; la cărți egale nu le primește nimeni. Fiecare tabla aduce 1 punct. Scorul echipei se adaugă la punctele fiecărui jucător al ei, iar jocul următor îl deschide jucătorul următor.

CĂRȚI SPECIALE

Decarul de caro: 2 puncte.
Doiarul de treflă: 1 punct.

regulile cardroom)";

// Culoare is the suit here, not red or black: on the five of hearts a heart, a five or a valet
// fits, but the nine of diamonds does not, although it is red too. The pass after drawing uses the
// word pas, which is also the Romanian button text in ActionLabel.
constexpr std::string_view kMauMau = R"(REGULI

Mau Mau se joacă în 2 sau 4 jucători cu pachetul întreg de 52 de cărți. Fiecare jucător primește cinci cărți, iar o carte se întoarce pe masă.

La rândul tău pune o carte peste cartea de deasupra: o carte de aceeași culoare sau de aceeași valoare, ori un valet. Dacă nu poți sau nu vrei să pui o carte, trage una. După ce ai tras, poți pune o carte sau poți da pas, dar nu poți trage din nou.

Câștigă jocul primul jucător care rămâne fără cărți în mână. Jocul următor începe imediat și îl deschide câștigătorul.

PUNCTAJ

Câștigătorul fiecărui joc primește un punct. Cărțile rămase în celelalte mâini nu aduc nimic.

CĂRȚI SPECIALE

Valet: poate fi pus peste orice carte, în afară de șeptarii la care trebuie răspuns; numești culoarea care trebuie să urmeze.
Nouar: schimbă sensul jocului.
Optar: jucătorul următor este sărit.
Șeptar: jucătorul următor trebuie să pună un șeptar sau să ia două cărți pentru fiecare șeptar pus la rând, apoi joacă mai departe cu șeptarul deasupra.

regulile cardroom)";

// The page calls the game Optul nebun, while the constant keeps the English name that matches the
// member of Pages. The named suit replaces the printed one: after an optar of hearts with clubs
// named, the next card must be a club or another optar, and a heart no longer fits.
constexpr std::string_view kCrazyEights = R"(REGULI

Optul nebun se joacă în 2 sau 4 jucători cu pachetul întreg de 52 de cărți. Fiecare jucător primește cinci cărți, iar o carte se întoarce pe masă.

La rândul tău pune o carte peste cartea de deasupra: o carte de aceeași culoare sau de aceeași valoare, ori un optar. Dacă nu poți sau nu vrei să pui o carte, trage o carte și joacă mai departe; poți trage de câte ori vrei. Când nu mai este nimic de tras, dai pas.

Câștigă jocul primul jucător care rămâne fără cărți în mână. Jocul următor începe imediat și îl deschide câștigătorul.

PUNCTAJ

Câștigătorul fiecărui joc primește un punct. Cărțile rămase în celelalte mâini nu aduc nimic.

CĂRȚI SPECIALE

Optar: poate fi pus peste orice carte, chiar și peste alt optar; numești culoarea care trebuie să urmeze.

regulile cardroom)";

// The ace stands only at the low end: as, doi, trei is a run, while damă, rege, as is not. A grup
// stops at four cards because one deck holds each rank in four suits. The two hand sizes leave
// different decks: 52 - 20 - 1 = 31 cards for two players and 52 - 28 - 1 = 23 for four.
constexpr std::string_view kRemi = R"(REGULI

Remi se joacă de 2 sau 4 jucători cu pachetul întreg de 52 de cărți. La doi jucători fiecare jucător primește zece cărți, la patru câte șapte; o carte se întoarce pe masă.

Când e rândul tău, ia mai întâi o carte: cartea de deasupra pachetului sau cartea de deasupra de pe masă. Apoi poți așeza formații din mână: un grup înseamnă trei sau patru cărți de același rang; o serie înseamnă trei sau mai multe cărți consecutive de aceeași culoare, asul fiind cea mai mică carte (as, doi, trei), iar asul nu urmează niciodată după rege. Poți adăuga și câte o carte la orice formație de pe masă. Îți închei rândul punând o carte pe masă; cartea pe care tocmai ai luat-o de pe masă nu o poți pune înapoi în același rând. Când pachetul se golește, se refă din cărțile de pe masă, în afară de cea de deasupra; asta se întâmplă de cel mult două ori într-un joc.

Câștigă jocul primul jucător care își golește mâna, printr-o formație, printr-o carte adăugată sau prin ultima carte pusă pe masă. Când pachetul se golește a treia oară (sau pe masă nu e nicio carte pentru el), jocul se încheie cu rândul jucătorului care i-a luat ultima carte: câștigă jucătorul cu cea mai mică valoare a cărților din mână (asul 1, de la doi la zece după număr, valetul, dama și regele câte 10); la egalitate, cel care ar fi fost primul la rând. Următorul joc începe imediat.

PUNCTAJ

Câștigătorul fiecărui joc primește un punct. Cărțile rămase în celelalte mâini nu se punctează.

CĂRȚI SPECIALE

As: într-o serie contează ca cea mai mică carte (as, doi, trei), niciodată după rege.

regulile cardroom)";

}  // namespace

const RulesTexts::Pages& RulesTexts::Romanian() {
    // The table is set up once and each call returns the same one, so the reference stays valid
    // after the call; the entries are views of the constants above and own no text.
    static const Pages pages{kSevens, kTablanet, kMauMau, kCrazyEights, kRemi};
    return pages;
}

}  // namespace Localization
