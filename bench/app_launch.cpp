// The game program as a player starts it: time from launch to the first frame on screen, peak memory
// of a windowed run, and how much faster than real time a headless game day runs. Each figure is the
// median of several launches, since one launch on a shared machine says little.
//
// The windowed figures need a display:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_app_launch
// With HOTEL_BASELINE=<another build's hotel program> every launch of this build is followed by one of
// that build, and both medians are reported: on a busy machine only alternating runs compare builds.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct LaunchResult {
    double firstFrameMs = -1.0;  // from spawn to the log line of the first frame shown
    double wallMs = 0.0;         // from spawn to exit
    double peakMiB = 0.0;        // the child's peak resident set
    int exitCode = -1;
};

// Runs the game program `app` with `args`, reading its console log for the first-frame line.
LaunchResult Launch(const char* app, const std::vector<std::string>& args) {
    LaunchResult r;
    int out[2];
    if (pipe(out) != 0) return r;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> all{app};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, app, &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return r;
    }
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (r.firstFrameMs < 0 && text.find("first frame shown") != std::string::npos)
            r.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    r.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

// A data folder kept over the launches of one benchmark, as a player's is between sessions.
struct DataFolder {
    DataFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "hotel-launch-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

constexpr int kLaunches = 11;

// Launches kLaunches times after a warm-up, and reports median, min and max of `figure` as counters;
// the benchmark's time is the figure's median when it is a time, else the median run's length.
template <class Figure>
void Measure(benchmark::State& state, std::vector<std::string> args, bool windowed, Figure figure,
             const char* unit) {
    if (windowed && !std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under xvfb-run (see the top of this file)");
        for (auto _ : state) {
        }
        return;
    }
    args.insert(args.end(), {"--seed", "1", "--offline", "--log-level", "info"});
    if (!windowed) args.push_back("--headless");
    const char* baseline = std::getenv("HOTEL_BASELINE");
    const std::vector<const char*> apps =
        baseline && *baseline ? std::vector<const char*>{HOTEL_APP_PATH, baseline}
                              : std::vector<const char*>{HOTEL_APP_PATH};
    // Each program keeps its own data folder.
    std::vector<DataFolder> data(apps.size());
    std::vector<std::vector<std::string>> appArgs;
    for (auto& d : data) {
        appArgs.push_back(args);
        appArgs.back().insert(appArgs.back().end(), {"--data-dir", d.path});
    }
    for (auto _ : state) {
        // One warm-up each, which creates the saves and any cache.
        for (size_t a = 0; a < apps.size(); ++a) Launch(apps[a], appArgs[a]);
        std::vector<std::vector<double>> values(apps.size()), walls(apps.size());
        for (int i = 0; i < kLaunches; ++i)
            for (size_t a = 0; a < apps.size(); ++a) {
                LaunchResult r = Launch(apps[a], appArgs[a]);
                const double v = figure(r);
                if (r.exitCode != 0 || v < 0) {
                    state.SkipWithError("the game did not run to its end (or showed no frame)");
                    return;
                }
                values[a].push_back(v);
                walls[a].push_back(r.wallMs);
            }
        const double median = Median(values[0]);
        const bool isTime = std::string(unit) == "ms";
        state.SetIterationTime((isTime ? median : Median(walls[0])) / 1000.0);
        state.counters[std::string("median_") + unit] = median;
        state.counters[std::string("min_") + unit] = *std::min_element(values[0].begin(), values[0].end());
        state.counters[std::string("max_") + unit] = *std::max_element(values[0].begin(), values[0].end());
        if (apps.size() > 1) state.counters[std::string("baseline_median_") + unit] = Median(values[1]);
    }
}

void BM_FirstFrameHotelChoice(benchmark::State& state) {
    Measure(state, {"--scene", "0", "--quit-after", "0.3"}, true,
            [](const LaunchResult& r) { return r.firstFrameMs; }, "ms");
}
BENCHMARK(BM_FirstFrameHotelChoice)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FirstFrameGame(benchmark::State& state) {
    Measure(state, {"--scene", "1", "--quit-after", "0.3"}, true,
            [](const LaunchResult& r) { return r.firstFrameMs; }, "ms");
}
BENCHMARK(BM_FirstFrameGame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Peak resident memory of five seconds of the game scene in a window.
void BM_PeakMemoryGameWindowed(benchmark::State& state) {
    Measure(state, {"--scene", "1", "--quit-after", "5"}, true,
            [](const LaunchResult& r) { return r.peakMiB; }, "MiB");
}
BENCHMARK(BM_PeakMemoryGameWindowed)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryGameHeadless(benchmark::State& state) {
    Measure(state, {"--scene", "1", "--quit-after", "5"}, false,
            [](const LaunchResult& r) { return r.peakMiB; }, "MiB");
}
BENCHMARK(BM_PeakMemoryGameHeadless)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// A headless start of the game scene and its exit, with no frame in between: the start-up part of the
// headless game day (program and libraries loaded, data folder and preferences opened, the scene read,
// built and woken, the navmesh from the cache).
void BM_HeadlessStartUp(benchmark::State& state) {
    Measure(state, {"--scene", "1", "--quit-after", "0"}, false, [](const LaunchResult& r) { return r.wallMs; },
            "ms");
}
BENCHMARK(BM_HeadlessStartUp)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// One game day (828 s of game time) headless, start-up included; "x" is game time over wall time.
constexpr double kGameDaySeconds = 828.0;
void BM_HeadlessGameDay(benchmark::State& state) {
    Measure(state, {"--scene", "1", "--quit-after", "828"}, false,
            [](const LaunchResult& r) { return kGameDaySeconds * 1000.0 / r.wallMs; }, "x");
}
BENCHMARK(BM_HeadlessGameDay)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
