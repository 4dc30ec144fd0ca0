// Compiled with the rules core's include root only: the engine is not reachable from there.
#include "rules/games.hpp"
#include "engine/engine.hpp"

int main() {
    return 0;
}
