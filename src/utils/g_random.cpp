#include "utils/g_random.hpp"

#include <cstdint>
#include <optional>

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

}  // namespace Utils
