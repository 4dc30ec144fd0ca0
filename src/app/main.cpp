#include <cstdio>

#include "engine/engine.hpp"

int main() {
    Platform::Engine engine;
    Platform::EngineScope scope(engine);
    std::puts("cardroom: headless engine started; the lobby, the tables and the window are not built yet.");
    return 0;
}
