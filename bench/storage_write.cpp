// Cost of the two writes the game makes most: a whole save file replaced atomically, and one
// preferences value. Each reports p50/p99 of single operations next to the mean, because fsync makes
// the tail what a player notices. Runs in a fresh folder under the system temporary directory
// (set TMPDIR to measure another file system).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/FileStore.h"
#include "engine/storage/Prefs.h"

namespace {

namespace fs = std::filesystem;

class ScratchDir {
public:
    ScratchDir() {
        std::string tmpl = (fs::temp_directory_path() / "hotel-bench-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Times each call of `op` and adds p50/p99 (microseconds) to the benchmark's counters.
template <class Op>
void TimeEach(benchmark::State& state, Op op) {
    std::vector<double> micros;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        op();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
}

// Shaped like a small room record.
std::string RoomJson() {
    std::string s = R"({"odaID":3,"odaKilitli":false,"odaBos":true,"odaDolu":false,"odaKirli":false,)"
                    R"("allEsyaID":[1,4,7,12],"esyaPozisyonlari":[0.5,0.0,1.25,2.0,0.0,-1.5],"cop":0})";
    s.resize(200, ' ');
    return s;
}

void BM_WriteFileAtomic200B(benchmark::State& state) {
    ScratchDir dir;
    const fs::path file = dir.path() / "odaData_3.json";
    const std::string text = RoomJson();
    TimeEach(state, [&] {
        if (!eng::Storage::WriteFileAtomic(file, text)) state.SkipWithError("write failed");
    });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WriteFileAtomic200B)->Unit(benchmark::kMicrosecond);

void BM_PrefsSetInt(benchmark::State& state) {
    ScratchDir dir;
    eng::PrefsStore prefs;
    if (!prefs.Open(dir.path())) {
        state.SkipWithError("cannot open preferences");
        return;
    }
    int32_t value = 0;
    TimeEach(state, [&] { prefs.SetInt("coin", ++value); });
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetInt(benchmark::State& state) {
    ScratchDir dir;
    eng::PrefsStore prefs;
    prefs.Open(dir.path());
    prefs.SetInt("coin", 5);
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetInt("coin"));
}
BENCHMARK(BM_PrefsGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
