// Compiled with the rules core's include root only: the engine is not reachable from there.
#include "engine/engine.hpp"
#include "rules/games.hpp"

int main() {
    return 0;
}
