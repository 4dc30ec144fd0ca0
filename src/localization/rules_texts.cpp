/*
 * Holds the English help pages and picks the page or the headings for a language. A public getter
 * asks PagesOf for that language's table of five views and takes one member from it. The views
 * point at string literals, so they stay valid for the whole run and no text is copied. The
 * headings are stored a second time, apart from the pages, so a heading changed in one place must
 * be changed in the other.
 */
#include "localization/rules_texts.hpp"

namespace Localization {

namespace {

// The raw string keeps every line break and space as typed, so the text touches both parentheses
// to have no blank line at either end. Its numbers hang together: eight ranks in four suits make
// 32 cards, and four aces with four tens are the eight valuable ones, so 5 to 3 wins while 4 to 4
// is decided by the last trick.
constexpr std::string_view kSevens = R"(RULES

Sevens is played by two teams with 32 cards: the sevens, eights, nines, tens, jacks, queens, kings and aces. With four players the partners sit opposite each other; with two players each player is a team. Suits do not matter and no rank beats another.

Every player holds four cards. The leader plays any card to start a trick, and every other player in turn adds one card, any card they like. The trick belongs to the player who last played a card of the rank that was led or a seven; a seven always counts as the rank led.

When the turn comes back to the leader while the other team holds the trick, the leader may go on with another card of the rank led or a seven, and the trick goes round the table once more. A leader who cannot or does not want to go on gives the trick up.

The player who takes the trick collects it for the team and leads the next one. After each trick every player draws back up to four cards from the stock, the taker first. When the stock is empty the hands are played out.

SCORING

Aces and tens are the valuable cards; there are eight of them. The team that takes more than four of them wins the game. With four each, the team that took the last trick wins. Every player of the winning team gains one point, and the winning team leads the next game.

SPECIAL CARDS

Seven: it counts as the rank led, so it takes the trick and lets the leader go on with it.

cardroom rules)";

// The total of 22 is 20 for the aces, kings, queens, jacks and tens, one more because the ten of
// diamonds counts 2, and one for the two of clubs. The deals come out even as well: 52 less the 4
// on the table leaves 48, which is two rounds of six cards for four players or four rounds for
// two.
constexpr std::string_view kTablanet = R"(RULES

Tablanet is played by two teams with the full deck of 52 cards. With four players the partners sit opposite each other and share their captured cards; with two players each player is a team.

Four cards are laid face up on the table and every player gets six cards, dealt three and three. When all hands are empty, six more cards are dealt to each player until the deck is used up.

On your turn you play one card. Select the table cards you want to capture and play a card from your hand: you capture them if they can be split into groups whose values each add up to the value of your card. A single card of the same value is a group of its own. With nothing selected, your card is laid on the table.

Cards count their number; the jack counts 12, the queen 13 and the king 14. An ace counts 1 or 11, and one ace on the table may count 11.

A capture that clears the table is a tabla. When the last hand is played out, the cards left on the table go to the team that captured last.

SCORING

Every ace, king, queen, jack and ten scores 1 point, the ten of diamonds 2 points and the two of clubs 1 point: 22 points in all. The team with more cards scores 3 more; with equal cards nobody gets them. Each tabla scores 1 point. The team's score is added to the points of each of its players, and the next game is led by the next player.

SPECIAL CARDS

Ten of diamonds: 2 points.
Two of clubs: 1 point.

cardroom rules)";

// The penalty grows with the run of sevens: after two in a row the next player lays a third or
// takes four cards, and a jack is no way out until the sevens have been answered.
constexpr std::string_view kMauMau = R"(RULES

Mau Mau is played by 2 or 4 players with the full deck of 52 cards. Every player gets five cards and one card is turned up on the table.

On your turn lay one card on the top card: a card of the same suit or the same rank, or a jack. If you cannot or do not want to lay a card, draw one. After drawing you may lay a card or pass, but not draw again.

The first player to empty the hand wins the game. The next game starts at once and the winner leads it.

SCORING

The winner of each game gains one point. Cards left in the other hands score nothing.

SPECIAL CARDS

Jack: may be laid on any card except on sevens that must be answered; you name the suit that must follow.
Nine: reverses the direction of play.
Eight: the next player is skipped.
Seven: the next player must lay a seven or take two cards for every seven laid in a row, and then plays on with the seven on top.

cardroom rules)";

// Much of the wording equals the Mau Mau page, but drawing differs: here a player may draw again
// and again and passes only when nothing is left to draw, while there one draw is allowed and a
// pass may follow it. An edit to one page should not be copied to the other unchecked.
constexpr std::string_view kCrazyEights = R"(RULES

Crazy Eights is played by 2 or 4 players with the full deck of 52 cards. Every player gets five cards and one card is turned up on the table.

On your turn lay one card on the top card: a card of the same suit or the same rank, or an eight. If you cannot or do not want to lay a card, draw one card and play on; you may draw as often as you like. When nothing is left to draw, you pass.

The first player to empty the hand wins the game. The next game starts at once and the winner leads it.

SCORING

The winner of each game gains one point. Cards left in the other hands score nothing.

SPECIAL CARDS

Eight: may be laid on any card, also on another eight; you name the suit that must follow.

cardroom rules)";

// Parentheses may stand inside the text because the raw string ends only where one is followed
// directly by a double quote. The deck is played through at most three times, once as dealt and
// twice remade, which is why its third end closes the game. A hand of king, seven and ace is then
// worth 10 + 7 + 1 = 18.
constexpr std::string_view kRemi = R"(RULES

Remi is played by 2 or 4 players with the full deck of 52 cards. With two players each player gets ten cards, with four players seven; one card is turned up on the table.

On your turn first take one card: the top card of the deck or the top card of the table. Then you may lay down melds from your hand: a set is three or four cards of one rank; a run is three or more cards of one suit in sequence, the ace counting low (ace, two, three), and the ace never follows the king. You may also add single cards to any meld on the table. End your turn by laying one card on the table; the card you have just taken from the table may not go back in the same turn. When the deck is empty it is made again from the cards on the table, all but the top one; this happens at most twice in a game.

The first player to empty the hand, by a meld, by an added card or by the last card laid on the table, wins the game. When the deck runs out a third time (or the table has no card to spare for it), the game ends with the turn of the player who took its last card: the player with the lowest hand value wins (ace 1, two to ten their number, jack, queen and king 10 each); on a tie, the one who would have been on turn first. The next game starts at once.

SCORING

The winner of each game gains one point. Cards left in the other hands score nothing.

SPECIAL CARDS

Ace: counts low in a run (ace, two, three), never after the king.

cardroom rules)";

}  // namespace

const RulesTexts::Pages& RulesTexts::English() {
    // The entries are matched to the members of Pages by position, and all five have the same
    // type, so two swapped names would still compile and show one game's rules under another.
    static const Pages pages{kSevens, kTablanet, kMauMau, kCrazyEights, kRemi};
    return pages;
}

// English is returned after the switch, so a value outside the enumeration also gets a complete
// set of pages.
const RulesTexts::Pages& RulesTexts::PagesOf(Language language) {
    switch (language) {
        case Language::Slovene:
            return Slovene();
        case Language::SerboCroatian:
            return SerboCroatian();
        case Language::Romanian:
            return Romanian();
        case Language::English:
            break;
    }
    return English();
}

// Each text equals, letter for letter, the matching line in that language's pages. Slovene and
// Serbo-Croatian differ only in the scoring heading, so a change meant for one of them must not be
// made in both by habit.
RulesTexts::Headings RulesTexts::HeadingsOf(Language language) {
    switch (language) {
        case Language::Slovene:
            return {"PRAVILA", "TOČKOVANJE", "POSEBNE KARTE", "pravila cardroom"};
        case Language::SerboCroatian:
            return {"PRAVILA", "BODOVANJE", "POSEBNE KARTE", "pravila cardroom"};
        case Language::Romanian:
            return {"REGULI", "PUNCTAJ", "CĂRȚI SPECIALE", "regulile cardroom"};
        case Language::English:
            break;
    }
    return {"RULES", "SCORING", "SPECIAL CARDS", "cardroom rules"};
}

std::string_view RulesTexts::Sevens(Language language) {
    return PagesOf(language).sevens;
}

std::string_view RulesTexts::Tablanet(Language language) {
    return PagesOf(language).tablanet;
}

std::string_view RulesTexts::MauMau(Language language) {
    return PagesOf(language).mauMau;
}

std::string_view RulesTexts::CrazyEights(Language language) {
    return PagesOf(language).crazyEights;
}

std::string_view RulesTexts::Remi(Language language) {
    return PagesOf(language).remi;
}

}  // namespace Localization
