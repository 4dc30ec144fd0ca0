// Compiled with the rules core's include root only: every header of the library is there.
#include "rules/games.hpp"

int main() {
    return Rules::CrazyEights::Initial(2).deck.Size() == 52 ? 0 : 1;
}
