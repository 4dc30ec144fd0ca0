// The help texts in Serbo-Croatian, in Latin letters.

#include "localization/rules_texts.hpp"

namespace Localization {

namespace {

// The prvi igrač is the one who opened the trick, not the first seat at the table, so the words
// refer to another player when the lead changes. That player may go on only while the other team
// holds the trick: if a king is led and the partner's seven was the last card to take, the trick
// is over. At the start two players hold 8 of the 32 cards and leave 24 to draw, four hold 16 and
// leave 16.
constexpr std::string_view kSevens = R"(PRAVILA

Sedmice igraju dva tima sa 32 karte: sedmicama, osmicama, devetkama, deseticama, žandarima, damama, kraljevima i asovima. Kad igraju četiri igrača, partneri sede jedan naspram drugog; kad igraju dva igrača, svaki igrač je tim za sebe. Boje nisu važne i nijedna vrednost ne tuče drugu.

Svaki igrač drži četiri karte. Prvi igrač otvara štih bilo kojom kartom, a svaki sledeći igrač redom dodaje jednu kartu, koju god hoće. Štih pripada igraču koji je poslednji odigrao kartu otvorene vrednosti ili sedmicu; sedmica uvek važi kao otvorena vrednost.

Kad red ponovo dođe na prvog igrača, a štih drži protivnički tim, on može da nastavi novom kartom otvorene vrednosti ili sedmicom, i štih ide još jednom oko stola. Ako ne može ili neće da nastavi, predaje štih.

Igrač koji uzme štih nosi ga za svoj tim i otvara sledeći. Posle svakog štiha svaki igrač vuče iz špila do četiri karte, prvi onaj koji je uzeo štih. Kad se špil potroši, karte iz ruku se odigraju do kraja.

BODOVANJE

Asovi i desetke su vredne karte; ima ih osam. Igru dobija tim koji uzme više od četiri. Ako svaki tim ima po četiri, pobeđuje tim koji je uzeo poslednji štih. Svaki igrač pobedničkog tima dobija jedan bod, a pobednički tim otvara sledeću igru.

POSEBNE KARTE

Sedmica: važi kao otvorena vrednost, pa uzima štih i prvom igraču dozvoljava da nastavi.

pravila cardroom)";

// Tablić is the name of the game and tabla the capture that clears the table, so the two words
// must not be made alike. The limit of one ace at 11 matters when several aces lie there: a
// žandar, worth 12, takes two aces as 11 + 1, but no card takes two aces as 22.
constexpr std::string_view kTablanet = R"(PRAVILA

Tablić igraju dva tima sa celim špilom od 52 karte. Kad igraju četiri igrača, partneri sede jedan naspram drugog i dele karte koje nose; kad igraju dva igrača, svaki igrač je tim za sebe.

Četiri karte se otvorene stavljaju na sto, a svaki igrač dobija šest karata, po tri i tri. Kad se sve ruke isprazne, svaki igrač dobija još šest karata, dok se špil ne potroši.

Kad si na redu, igraš jednu kartu. Izaberi karte sa stola koje želiš da nosiš i odigraj kartu iz ruke: nosiš ih ako mogu da se podele u grupe čiji zbir je svaki put jednak vrednosti tvoje karte. Jedna karta iste vrednosti je grupa za sebe. Ako ništa ne izabereš, tvoja karta se stavlja na sto.

Karte vrede svoj broj; žandar vredi 12, dama 13, a kralj 14. As vredi 1 ili 11, a jedan as na stolu može da vredi 11.

Nošenje koje očisti sto zove se tabla. Kad se odigra poslednja ruka, karte koje ostanu na stolu dobija tim koji je poslednji nosio.

BODOVANJE

Svaki as, kralj, dama, žandar i desetka nose 1 bod, karo desetka 2 boda, a tref dvojka 1 bod: ukupno 22 boda. Tim sa više karata dobija još 3 boda; kad su karte jednake, ne dobija ih niko. Svaka tabla nosi 1 bod. Rezultat tima dodaje se bodovima svakog njegovog igrača, a sledeću igru otvara sledeći igrač.

POSEBNE KARTE

Karo desetka: 2 boda.
Tref dvojka: 1 bod.

pravila cardroom)";

// Taking the penalty does not end the turn. After three sevens in a row a player without a seven
// takes six cards and then plays on that top seven as on an ordinary card, with its suit, another
// seven or a žandar, since the sevens no longer have to be answered.
constexpr std::string_view kMauMau = R"(PRAVILA

Mau Mau igraju 2 ili 4 igrača sa celim špilom od 52 karte. Svaki igrač dobija pet karata, a jedna karta se okreće na stolu.

Kad si na redu, stavi jednu kartu na gornju kartu: kartu iste boje ili iste vrednosti, ili žandara. Ako ne možeš ili nećeš da staviš kartu, vuci jednu. Posle vučenja možeš da staviš kartu ili da preskočiš, ali ne i da vučeš ponovo.

Igru dobija igrač koji prvi isprazni ruku. Sledeća igra počinje odmah i otvara je pobednik.

BODOVANJE

Pobednik svake igre dobija jedan bod. Karte koje ostanu u drugim rukama ne vrede ništa.

POSEBNE KARTE

Žandar: može da se stavi na bilo koju kartu osim na sedmice na koje mora da se odgovori; biraš boju koja mora da sledi.
Devetka: menja smer igre.
Osmica: sledeći igrač se preskače.
Sedmica: sledeći igrač mora da stavi sedmicu ili da uzme dve karte za svaku sedmicu stavljenu zaredom, a zatim igra dalje sa sedmicom na vrhu.

pravila cardroom)";

// Drawing leaves the player on turn: someone with no fitting card may draw three times and lay the
// third card at once. Skipping is therefore tied to having nothing left to draw, and must not be
// offered here as a choice after one draw, as on the Mau Mau page.
constexpr std::string_view kCrazyEights = R"(PRAVILA

Lude osmice igraju 2 ili 4 igrača sa celim špilom od 52 karte. Svaki igrač dobija pet karata, a jedna karta se okreće na stolu.

Kad si na redu, stavi jednu kartu na gornju kartu: kartu iste boje ili iste vrednosti, ili osmicu. Ako ne možeš ili nećeš da staviš kartu, vuci jednu kartu i igraj dalje; vući možeš koliko god puta hoćeš. Kad nema više šta da se vuče, preskačeš.

Igru dobija igrač koji prvi isprazni ruku. Sledeća igra počinje odmah i otvara je pobednik.

BODOVANJE

Pobednik svake igre dobija jedan bod. Karte koje ostanu u drugim rukama ne vrede ništa.

POSEBNE KARTE

Osmica: može da se stavi na bilo koju kartu, pa i na drugu osmicu; biraš boju koja mora da sledi.

pravila cardroom)";

// Laying down melds uses the verb spustiti, as the Meld button of ActionLabel does. The same verb
// serves for the card that ends the turn, so the noun beside it, kombinacije or karta, has to stay
// to tell the two apart. A player who takes the five of hearts from the table must end that turn
// with some other card.
constexpr std::string_view kRemi = R"(PRAVILA

Remi igraju 2 ili 4 igrača celim špilom od 52 karte. Kod dva igrača svaki igrač dobija deset karata, kod četiri sedam; jedna karta se okreće na stolu.

Kada si na potezu, prvo uzmi jednu kartu: gornju kartu špila ili gornju kartu sa stola. Zatim možeš iz ruke spustiti kombinacije: grupa su tri ili četiri karte iste vrednosti; niz su tri ili više uzastopnih karata iste boje, pri čemu je as najniža karta (as, dvojka, trojka), a posle kralja as nikada ne dolazi. Pojedinačne karte možeš dodati i na bilo koju kombinaciju na stolu. Potez završavaš tako što jednu kartu spustiš na sto; kartu koju si upravo uzeo sa stola ne smeš vratiti u istom potezu. Kada se špil isprazni, ponovo se slaže od karata sa stola, osim gornje; to se u jednoj igri dešava najviše dva puta.

Igru dobija igrač koji prvi isprazni ruku, kombinacijom, dodatom kartom ili poslednjom kartom spuštenom na sto. Kada se špil treći put isprazni (ili na stolu nema karte za njega), igra se završava potezom igrača koji je uzeo njegovu poslednju kartu: pobeđuje igrač s najmanjom vrednošću karata u ruci (as 1, dvojka do desetke po broju, žandar, dama i kralj po 10); pri istoj vrednosti pobeđuje onaj koji bi pre bio na potezu. Sledeća igra počinje odmah.

BODOVANJE

Pobednik svake igre dobija jedan bod. Karte koje ostanu u drugim rukama se ne broje.

POSEBNE KARTE

As: u nizu se broji kao najniža karta (as, dvojka, trojka), nikada posle kralja.

pravila cardroom)";

}  // namespace

const RulesTexts::Pages& RulesTexts::SerboCroatian() {
    // The constants above are visible only inside this file, so this table is the way for PagesOf
    // to reach them; a new page text does nothing until it is entered here.
    static const Pages pages{kSevens, kTablanet, kMauMau, kCrazyEights, kRemi};
    return pages;
}

}  // namespace Localization
