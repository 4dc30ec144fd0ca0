// The nickname table: what a full table costs to write to disk and to read back at start, and
// what one hello of a known nickname (the salted hash of its token) costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "net/binding_store.hpp"
#include "net/binding_table.hpp"

namespace {

// One fixed time for all calls, so no binding grows older while a benchmark runs and the results
// do not depend on the day.
constexpr std::int64_t kNow = 1'800'000'000;

// Binds `size` different nicknames through the ordinary Bind. They all come from one address at
// one moment, so the hourly allowance per address has to be as large as the table itself. If
// `firstToken` is given, it receives the token of guest-0 and of no other nickname.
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

// The process id keeps two benchmark processes apart. Within one process the path is the same for
// every benchmark, so each removes the file when it is done.
std::string TablePath() {
    return (std::filesystem::temp_directory_path() /
            ("cardroom-bench-nicknames-" + std::to_string(getpid()) + ".json"))
        .string();
}

// Filling the table is outside the timed loop; one more bind and the write of the whole table are
// inside it.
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

// The file is written once, before timing starts. Each iteration then reads it into a new, empty
// table, so building and destroying that table counts towards the time as well.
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

// What the server's loop pays per new nickname with a state directory: the bind and its log
// line (the table file is folded on another thread once the log is long).
void LogNewBindings(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    Net::BindingPolicy policy;
    // Leaves room for the nicknames the timed loop adds: for a size of 100,000 the limit is
    // 10,200,000, of which 10,100,000 are still free when timing starts.
    policy.maxBindings = 2 * size + 10'000'000;
    policy.newPerAddressPerHour = policy.maxBindings;
    Net::BindingTable table(policy);
    // These bindings are in the table before the store is opened, so the timed loop starts from a
    // large table rather than an empty one.
    for (std::size_t i = 0; i < size; ++i) {
        table.Bind("guest-" + std::to_string(i) + "-0123456789abcdef", "10.0.0.1", kNow);
    }
    const std::string path = TablePath();
    Net::BindingStore store(path, policy);
    std::string error;
    if (!store.Open(table, kNow, error)) {
        state.SkipWithError(error.c_str());
    }
    std::size_t i = 0;
    for (auto _ : state) {
        table.Bind("new-" + std::to_string(i++) + "-0123456789abcdef", "10.0.0.2", kNow);
        // Changes are taken out after every bind, so each round hands the store just what that
        // round changed instead of a growing batch.
        store.Append(table.TakeChanges());
    }
    // The store is closed before the table file and the log beside it are removed.
    store.Close(table, kNow, error);
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".log");
}

// Asks about the first nickname FullTable bound, together with the token handed out for it, so the
// measured path is that of a matching token.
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
// Microseconds here, because one iteration is a single bind and its log entry, not a whole table
// as in the two above.
BENCHMARK(LogNewBindings)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(CheckToken);

BENCHMARK_MAIN();
