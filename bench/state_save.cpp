// Save and start-up costs of the game state: one player-file save as the frame pays it (every coin
// change saves), the same save until it is durable on disk, and the whole state start-up over 14
// furnished rooms. Runs under the system temporary folder (set TMPDIR to measure another disk).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/Prefs.h"
#include "game/rooms/Oda.h"
#include "game/state/AllEsyaKontrol.h"
#include "game/state/DataController.h"
#include "game/state/SaveFormat.h"

namespace {

constexpr int kOdaSayisi = 14;
constexpr int kParcaSayisi = 30;

struct BenchDir {
    std::filesystem::path path;
    BenchDir() {
        path = std::filesystem::temp_directory_path() / ("hotel_bench_state_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Files of a played game: every room unlocked and furnished with 30 pieces, a bag of 20 items.
void KayitlariYaz(const std::filesystem::path& dir) {
    for (int i = 0; i < kOdaSayisi; ++i) {
        ODA oda;
        oda.odaID = i;
        oda.odaKilitli = false;
        oda.odaBos = true;
        for (int k = 0; k < kParcaSayisi; ++k) {
            oda.allEsyaID.push_back(k % 6);
            oda.allEsyaPosition.push_back({12.345678f * i + 0.1f * k, 0.75f, -3.3333333f * k});
            oda.allEsyaRotation.push_back(glm::normalize(glm::quat(0.9f, 0.1f * k, 0.3f, -0.2f)));
            oda.allEsyaOrderID.push_back(k % 3 ? -1 : k);
        }
        std::ofstream(dir / ("odaData_" + std::to_string(i) + ".json")) << EncodeOda(oda);
    }
    PlayerData p;
    p.coin = 123456;
    p.energi = 321;
    p.otelPuanYildiz = 4321;
    p.gun = 17;
    p.ay = 5;
    p.yil = 2025;
    p.nextDayGun = 137;
    for (int k = 0; k < 20; ++k) {
        p.allCantaEsyaID.push_back(k % 6);
        p.allCantaEsyaOrderID.push_back(-1);
    }
    std::ofstream(dir / "oyuncuVeri.json") << EncodePlayer(p);
}

DataController* SahneKur(eng::Engine& e) {
    eng::Scene& s = e.scene();
    s.BeginBuild();
    auto* katalog = s.CreateGameObject("AllEsyaKontrol")->AddComponent<AllEsyaKontrol>();
    for (int k = 0; k < 6; ++k) {
        ESYA x;
        x.esyaID = k;
        x.yildizDegeri = 10 * k;
        katalog->allEsya.push_back(x);
    }
    std::vector<eng::Ref<Oda>> odalar;
    for (int i = 0; i < kOdaSayisi; ++i) {
        auto* oda = s.CreateGameObject("Oda" + std::to_string(i))->AddComponent<Oda>();
        oda->odaID = i;
        odalar.emplace_back(oda);
    }
    auto* dc = s.CreateGameObject("DataController")->AddComponent<DataController>();
    dc->allOdaOBJ = odalar;
    dc->allOdaDegeri.assign(kOdaSayisi, OdaSatinAlmaDegeri{100, 1});
    s.EndBuild();
    return dc;
}

struct Ortam {
    BenchDir dir;
    eng::PrefsStore prefs;
    Ortam() {
        spdlog::set_level(spdlog::level::warn);  // the save lines would dominate the figures
        eng::Storage::SetDataPath(dir.path);
        prefs.OpenInMemory();
        eng::Prefs::SetCurrent(&prefs);
        eng::Prefs::SetString(DataController::kEnergiAtandi, "true");
        eng::Device::OverrideReachability(eng::NetworkReachability::NotReachable);
        KayitlariYaz(dir.path);
    }
    ~Ortam() {
        eng::Prefs::SetCurrent(nullptr);
        eng::Storage::SetDataPath({});
        spdlog::set_level(spdlog::level::info);
    }
};

void Yuzdelikler(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = us.back();
}

// Times one coin change's save; with `untilDurable` also the wait until the text is on disk.
void OlcPlayerKaydi(benchmark::State& state, bool untilDurable) {
    Ortam ortam;
    eng::Engine e;
    DataController* dc = SahneKur(e);
    std::vector<double> us;
    for (auto _ : state) {
        dc->playerVeri.coin += 1;
        const auto t0 = std::chrono::steady_clock::now();
        dc->PlayerKaydet();
        if (untilDurable) DataController::KayitlariBekle();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    Yuzdelikler(state, us);
}

void BM_PlayerSave(benchmark::State& state) { OlcPlayerKaydi(state, false); }
BENCHMARK(BM_PlayerSave)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Until the text is on disk (temporary file, fsync, rename, folder fsync on the save writer's thread):
// what a power cut right after a coin change can lose. Not paid by the frame.
void BM_PlayerSaveUntilDurable(benchmark::State& state) { OlcPlayerKaydi(state, true); }
BENCHMARK(BM_PlayerSaveUntilDurable)->Unit(benchmark::kMicrosecond)->Iterations(100);

void BM_PlayerEncode(benchmark::State& state) {
    PlayerData p;
    p.allCantaEsyaID.assign(20, 3);
    p.allCantaEsyaOrderID.assign(20, -1);
    std::string out;
    for (auto _ : state) {
        out.clear();
        EncodePlayerTo(out, p);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlayerEncode);

void BM_StateStartup(benchmark::State& state) {
    Ortam ortam;
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            eng::Engine e;
            DataController* dc = SahneKur(e);
            benchmark::DoNotOptimize(dc->allOda.data());
            state.PauseTiming();
            us.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        state.ResumeTiming();
    }
    Yuzdelikler(state, us);
}
BENCHMARK(BM_StateStartup)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
