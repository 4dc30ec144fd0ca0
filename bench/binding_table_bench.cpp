// The nickname table: what a full table costs to write to disk and to read back at start, and
// what one hello of a known nickname (the salted hash of its token) costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "net/binding_table.hpp"

namespace {

constexpr std::int64_t kNow = 1'800'000'000;

Net::BindingTable FullTable(std::size_t size, std::string* firstToken = nullptr) {
    Net::BindingPolicy policy;
    policy.maxBindings = size;
    policy.newPerAddressPerHour = size;
    Net::BindingTable table(policy);
    for (std::size_t i = 0; i < size; ++i) {
        auto bound =
            table.Bind("guest-" + std::to_string(i) + "-0123456789abcdef", "10.0.0.1", kNow);
        if (i == 0 && firstToken != nullptr) {
            *firstToken = bound.token;
        }
    }
    return table;
}

std::string TablePath() {
    return (std::filesystem::temp_directory_path() /
            ("cardroom-bench-nicknames-" + std::to_string(getpid()) + ".json"))
        .string();
}

void SaveFullTable(benchmark::State& state) {
    Net::BindingTable table = FullTable(static_cast<std::size_t>(state.range(0)));
    const std::string path = TablePath();
    std::string error;
    for (auto _ : state) {
        table.Bind("one-more-" + std::to_string(state.iterations()), "10.0.0.2", kNow);
        if (!table.Save(path, kNow, error)) {
            state.SkipWithError(error.c_str());
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

void LoadFullTable(benchmark::State& state) {
    const std::string path = TablePath();
    std::string error;
    FullTable(static_cast<std::size_t>(state.range(0))).Save(path, kNow, error);
    for (auto _ : state) {
        Net::BindingTable table(Net::BindingPolicy{});
        if (!table.Load(path, error)) {
            state.SkipWithError(error.c_str());
        }
        benchmark::DoNotOptimize(table.Size());
    }
    std::filesystem::remove(path);
}

void CheckToken(benchmark::State& state) {
    std::string token;
    Net::BindingTable table = FullTable(1000, &token);
    const std::string nickname = "guest-0-0123456789abcdef";
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.TokenMatches(nickname, token));
    }
}

}  // namespace

BENCHMARK(SaveFullTable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFullTable)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckToken);

BENCHMARK_MAIN();
