#include "utils/g_random.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <random>

#include "engine/engine.hpp"

namespace Utils {

namespace {
struct GRandomStatics {
    std::optional<SubtractiveRandom> instance;
};
}  // namespace

SubtractiveRandom& GRandom::Instance() {
    auto& statics = Platform::Engine::Current().Statics<GRandomStatics>();
    if (!statics.instance)
        statics.instance.emplace();
    return *statics.instance;
}

int32_t GRandom::ProcessSeed() {
    std::uint64_t bits = 0;
    try {
        std::random_device device;
        bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // No random device: the clock and the process id still tell two processes apart.
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    bits ^= static_cast<std::uint64_t>(now) * 0x9E3779B97F4A7C15ull;
    bits ^= static_cast<std::uint64_t>(::getpid()) << 40;
    // A full avalanche, so that nearby inputs give unrelated seeds.
    bits ^= bits >> 30;
    bits *= 0xBF58476D1CE4E5B9ull;
    bits ^= bits >> 27;
    bits *= 0x94D049BB133111EBull;
    bits ^= bits >> 31;
    return static_cast<int32_t>(bits & 0x7fffffff);
}

}  // namespace Utils
