// The help texts in Slovene.

#include "localization/rules_texts.hpp"

namespace Localization {

namespace {

// An example of the play: a ten is led, then come an ace, a seven and a fant. The seven counts as
// a ten, so the third player takes the trick, and with it two of the eight valuable cards. Each
// hand is then one card short and draws one; had the leader gone on for a second round, each would
// draw two. The taker draws first, which matters when the stock is nearly empty.
constexpr std::string_view kSevens = R"(PRAVILA

Sedmice igrata dve ekipi z 32 kartami: sedmicami, osmicami, devetkami, desetkami, fanti, damami, kralji in asi. Pri štirih igralcih sedita soigralca drug nasproti drugega; pri dveh igralcih je vsak igralec svoja ekipa. Barve niso pomembne in nobena vrednost ne premaga druge.

Vsak igralec ima v roki štiri karte. Prvi igralec odpre štih s poljubno karto, nato vsak naslednji po vrsti doda eno karto, kakršno koli želi. Štih pripade igralcu, ki je zadnji položil karto vrednosti, s katero je bil štih odprt, ali sedmico; sedmica vedno šteje kot odprta vrednost.

Ko je prvi igralec spet na vrsti in štih drži nasprotna ekipa, lahko nadaljuje z novo karto odprte vrednosti ali s sedmico in štih gre še enkrat okoli mize. Če ne more ali noče nadaljevati, štih prepusti.

Igralec, ki vzame štih, ga pobere za svojo ekipo in odpre naslednjega. Po vsakem štihu vsak igralec dopolni roko do štirih kart iz kupčka, najprej tisti, ki je štih vzel. Ko kupček poide, se karte v rokah odigrajo do konca.

TOČKOVANJE

Asi in desetke so dragocene karte; skupaj jih je osem. Igro dobi ekipa, ki pobere več kot štiri. Če ima vsaka ekipa po štiri, zmaga ekipa, ki je vzela zadnji štih. Vsak igralec zmagovalne ekipe dobi eno točko, zmagovalna ekipa pa odpre naslednjo igro.

POSEBNE KARTE

Sedmica: šteje kot odprta vrednost, zato vzame štih in prvemu igralcu omogoči nadaljevanje.

pravila cardroom)";

// Captures follow the values listed further down: a dama, worth 13, takes 10 + 3, or an ace as 11
// with a two. The score belongs to the team but is credited to each partner in full: 12 points in
// cards, 3 for more cards and two clearing captures make 17, and both players gain 17, not half of
// it.
constexpr std::string_view kTablanet = R"(PRAVILA

Tablo igrata dve ekipi s celim kompletom 52 kart. Pri štirih igralcih sedita soigralca drug nasproti drugega in si delita pobrane karte; pri dveh igralcih je vsak igralec svoja ekipa.

Štiri karte se odkrite položijo na mizo, vsak igralec pa dobi šest kart, po tri in tri. Ko so vse roke prazne, vsak igralec dobi še šest kart, dokler kupček ne poide.

Ko si na vrsti, odigraš eno karto. Izberi karte na mizi, ki jih želiš pobrati, in odigraj karto iz roke: pobereš jih, če jih lahko razdeliš v skupine, katerih vrednosti se vsaka posebej seštejejo v vrednost tvoje karte. Ena karta enake vrednosti je skupina zase. Če ne izbereš ničesar, se tvoja karta položi na mizo.

Karte štejejo svojo številko; fant šteje 12, dama 13 in kralj 14. As šteje 1 ali 11, en as na mizi lahko šteje 11.

Poberi, ki izprazni mizo, se reče tabla. Ko je zadnja roka odigrana, karte, ki ostanejo na mizi, dobi ekipa, ki je zadnja pobirala.

TOČKOVANJE

Vsak as, kralj, dama, fant in desetka prinese 1 točko, karo desetka 2 točki in križeva dvojka 1 točko: skupaj 22 točk. Ekipa z več kartami dobi še 3 točke; pri enakem številu kart jih ne dobi nihče. Vsaka tabla prinese 1 točko. Rezultat ekipe se prišteje točkam vsakega njenega igralca, naslednjo igro pa odpre naslednji igralec.

POSEBNE KARTE

Karo desetka: 2 točki.
Križeva dvojka: 1 točka.

pravila cardroom)";

// Barva is the suit, and the one named with a fant counts instead of the suit printed on it. The
// osmica skips one player, so with two players the turn comes straight back to whoever laid it,
// while with four it passes to the partner's seat opposite.
constexpr std::string_view kMauMau = R"(PRAVILA

Mau Mau igrajo 2 ali 4 igralci s celim kompletom 52 kart. Vsak igralec dobi pet kart, ena karta pa se odkrije na mizi.

Ko si na vrsti, položi eno karto na zgornjo karto: karto iste barve ali iste vrednosti ali fanta. Če ne moreš ali nočeš položiti karte, vleci eno. Po vlečenju lahko položiš karto ali preskočiš, ne moreš pa vleči znova.

Igro dobi igralec, ki prvi izprazni roko. Naslednja igra se začne takoj, odpre jo zmagovalec.

TOČKOVANJE

Zmagovalec vsake igre dobi eno točko. Karte, ki ostanejo v drugih rokah, ne štejejo.

POSEBNE KARTE

Fant: lahko ga položiš na katero koli karto, razen na sedmice, na katere je treba odgovoriti; izbereš barvo, ki mora slediti.
Devetka: obrne smer igre.
Osmica: naslednji igralec je preskočen.
Sedmica: naslednji igralec mora položiti sedmico ali vzeti dve karti za vsako zaporedno položeno sedmico, nato igra naprej s sedmico na vrhu.

pravila cardroom)";

// Drawing as often as one likes is bounded by the cards there are: after the deal 52 - 10 - 1 = 41
// remain for two players and 52 - 20 - 1 = 31 for four. The sentence on skipping covers the end of
// that supply and belongs with the one before it.
constexpr std::string_view kCrazyEights = R"(PRAVILA

Nore osmice igrajo 2 ali 4 igralci s celim kompletom 52 kart. Vsak igralec dobi pet kart, ena karta pa se odkrije na mizi.

Ko si na vrsti, položi eno karto na zgornjo karto: karto iste barve ali iste vrednosti ali osmico. Če ne moreš ali nočeš položiti karte, vleci eno karto in igraj naprej; vlečeš lahko, kolikokrat želiš. Ko ni več kaj vleči, preskočiš.

Igro dobi igralec, ki prvi izprazni roko. Naslednja igra se začne takoj, odpre jo zmagovalec.

TOČKOVANJE

Zmagovalec vsake igre dobi eno točko. Karte, ki ostanejo v drugih rokah, ne štejejo.

POSEBNE KARTE

Osmica: lahko jo položiš na katero koli karto, tudi na drugo osmico; izbereš barvo, ki mora slediti.

pravila cardroom)";

// When the deck ends for the third time, the player who took its last card still finishes the turn
// before the hands are compared. A fant and a two make 12, as do a five and a seven, so those
// hands tie and the earlier turn decides. The verb for laying melds is the one on the Slovene Meld
// button in ActionLabel.
constexpr std::string_view kRemi = R"(PRAVILA

Remi igrajo 2 ali 4 igralci s celim kompletom 52 kart. Pri dveh igralcih dobi vsak igralec deset kart, pri štirih sedem; ena karta se odkrije na mizi.

Ko si na vrsti, najprej vzemi eno karto: zgornjo karto kupčka ali zgornjo karto na mizi. Nato lahko iz roke položiš kombinacije: skupina so tri ali štiri karte iste vrednosti; niz so tri ali več zaporednih kart iste barve, pri čemer je as najnižja karta (as, dvojka, trojka), za kraljem pa as nikoli ne sledi. Posamezne karte lahko dodaš tudi h kateri koli kombinaciji na mizi. Potezo končaš tako, da eno karto položiš na mizo; karte, ki si jo pravkar vzel z mize, v isti potezi ne smeš vrniti. Ko je kupček prazen, se znova sestavi iz kart na mizi, razen zgornje; to se v eni igri zgodi največ dvakrat.

Igro dobi igralec, ki prvi izprazni roko, s kombinacijo, z dodano karto ali z zadnjo karto, položeno na mizo. Ko kupček tretjič pošle (ali na mizi ni karte zanj), se igra konča s potezo igralca, ki je vzel njegovo zadnjo karto: zmaga igralec z najnižjo vrednostjo kart v roki (as 1, dvojka do desetke po številki, fant, dama in kralj po 10); pri enaki vrednosti zmaga tisti, ki bi bil prej na vrsti. Naslednja igra se začne takoj.

TOČKOVANJE

Zmagovalec vsake igre dobi eno točko. Karte, ki ostanejo v drugih rokah, ne štejejo.

POSEBNE KARTE

As: v nizu šteje kot najnižja karta (as, dvojka, trojka), nikoli za kraljem.

pravila cardroom)";

}  // namespace

const RulesTexts::Pages& RulesTexts::Slovene() {
    // A further game needs a member in Pages and an entry in the table of each language. A table
    // left one entry short is still valid C++, and its last page would be an empty view.
    static const Pages pages{kSevens, kTablanet, kMauMau, kCrazyEights, kRemi};
    return pages;
}

}  // namespace Localization
