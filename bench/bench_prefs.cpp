// Preference store costs: reads and unchanged writes as game code does them during frames (they
// must not allocate), and a whole save of a store of the game's size (about 40 keys) to disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/AllocCounter.h"
#include "engine/core/Context.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

std::filesystem::path makeFolder() {
    // mkdtemp writes the unique suffix over the six X's in the buffer it is given, so the template
    // must be a writable string; after success that same string names the new folder.
    std::string tmpl = (std::filesystem::temp_directory_path() / "bh-bench-prefs-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return std::filesystem::temp_directory_path();
    return tmpl;
}

// Stores 30 + 5 + 5 + 1 = 41 keys. The read benchmark relies on two of them: Key_Pref_7 must
// exist, and Cash_pref must hold 1200 for its write to count as unchanged.
void fill() {
    for (int i = 0; i < 30; ++i) bh::PlayerPrefs::SetInt("Key_Pref_" + std::to_string(i), i);
    for (int i = 0; i < 5; ++i) bh::PlayerPrefs::SetFloat("Float_" + std::to_string(i), i * 0.5f);
    for (int i = 0; i < 5; ++i) bh::PlayerPrefs::SetString("Text_" + std::to_string(i), "value");
    bh::PlayerPrefs::SetInt("Cash_pref", 1200);
}

void BM_PrefsReadAndUnchangedWrite(benchmark::State& state) {
    bh::Context context;
    const auto dir = makeFolder();
    bh::PlayerPrefs::open(dir);
    fill();
    int32_t sink = 0;
    BENCH_COUNT_ALLOCS_BEGIN();
    for (auto _ : state) {
        // fill() does not store this key, so this is the read of a missing key, while the next one
        // finds its value.
        sink += bh::PlayerPrefs::GetInt("Tutorial_Complete_Pref");
        sink += bh::PlayerPrefs::GetInt("Cash_pref");
        bh::PlayerPrefs::SetInt("Cash_pref", 1200);
        sink += bh::PlayerPrefs::HasKey("Key_Pref_7") ? 1 : 0;
    }
    BENCH_COUNT_ALLOCS_END(state);
    benchmark::DoNotOptimize(sink);
    bh::PlayerPrefs::close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsReadAndUnchangedWrite);

void BM_PrefsSave40Keys(benchmark::State& state) {
    bh::Context context;
    const auto dir = makeFolder();
    bh::PlayerPrefs::open(dir);
    fill();
    int32_t cash = 0;
    for (auto _ : state) {
        // Counting up from 1 changes the value each time, even at 1200, when the store already
        // holds 1199, so each flush has something to write.
        bh::PlayerPrefs::SetInt("Cash_pref", ++cash);
        if (!bh::PlayerPrefs::flushIfDirty()) state.SkipWithError("save failed");
    }
    bh::PlayerPrefs::close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSave40Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
