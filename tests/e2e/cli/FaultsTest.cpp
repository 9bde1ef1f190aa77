// Whole runs of the game under faults of its surroundings: what it says, what it exits with, and what it
// leaves in the data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/RunProcess.h"
#include "support/TrickleServer.h"

using testsupport::RunProcess;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

const std::string kHotel = HOTEL_BINARY;

// Counts matches that overlap as well, because the search resumes one character past the last hit:
// "aa" occurs twice in "aaa".
size_t CountOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A private mount namespace (a full disk, a read-only file) that vanishes with the run.
bool CanMount() {
    // Tries the same mount the full-disk case uses, on a throwaway folder. The word after the
    // shell line becomes $0, so the path arrives as $1. Where the system refuses the namespace or
    // the mount, the exit code is not 0.
    TempDir probe;
    auto r = RunProcess("/usr/bin/unshare", {"-m", "sh", "-c", "mount -t tmpfs -o size=20k none \"$1\"", "sh", probe.path()});
    return r.exitCode == 0;
}

}  // namespace

TEST(RunUnderFaults, StartUpAndExitSayWhatHappened) {
    // One fault and its expected outcome. A null prepare, mount or check means that step is left
    // out.
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> prepare;
        std::vector<std::string> extraArgs;
        const char* mount;  // run in a private mount namespace after this shell line ($1: the data folder)
        int exitCode;
        std::vector<std::string> saysOnce;
        std::function<void(const TempDir&, const std::string& output)> check;
    };
    const std::string pid = std::to_string(getpid());
    const Case cases[] = {
        {"a full disk",
         nullptr,
         {},
         "mount -t tmpfs -o size=20k none \"$1\"",
         5,
         {"saves of this run failed", "keeps preferences in memory only"},
         nullptr},
        {"a folder where the preferences file belongs",
         [](const TempDir& d) { fs::create_directory(d.File("prefs.sqlite3")); },
         {},
         nullptr,
         0,
         {"keeps preferences in memory only"},
         [](const TempDir& d, const std::string&) {
             // The folder must survive as it was: neither replaced by a database file nor given
             // files of its own.
             EXPECT_TRUE(fs::is_directory(d.File("prefs.sqlite3")));
             EXPECT_TRUE(fs::is_empty(d.File("prefs.sqlite3")));
             EXPECT_TRUE(fs::exists(d.File("oyuncuVeri.json"))) << "the saves still happen";
         }},
        {"temporaries and a probe of a killed run",
         [](const TempDir& d) {
             // A run in a container is often process 1, so a killed run left names with the next one's id.
             for (int n = 0; n < 40; ++n) {
                 // The contents are JSON cut off in the middle, as an interrupted write would
                 // leave them.
                 std::ofstream(d.File(".oyuncuVeri.json.tmp-1-" + std::to_string(n))) << "{\"coin\":";
                 std::ofstream(d.File(".odaData_0.json.tmp-1-" + std::to_string(n))) << "{";
             }
             std::ofstream(d.File(".write-probe-1")) << "x";
         },
         {},
         nullptr,
         0,
         {},
         [](const TempDir& d, const std::string&) {
             for (const auto& e : fs::directory_iterator(d.path())) {
                 const std::string name = e.path().filename().string();
                 EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
                 EXPECT_EQ(name.find(".write-probe-"), std::string::npos) << name;
             }
             EXPECT_TRUE(fs::exists(d.File("odaData_0.json")));
             EXPECT_TRUE(fs::exists(d.File("oyuncuVeri.json")));
         }},
        {"a folder given as the script",
         [](const TempDir& d) { fs::create_directory(d.File("walk.script")); },
         {"--script", "@/walk.script"},
         nullptr,
         3,
         {"walk.script' cannot be read"},
         nullptr},
        {"a read-only preferences file",
         [](const TempDir& d) {
             // The bind mount below needs an existing prefs.sqlite3, so an ordinary run creates it
             // first, while the folder is still writable.
             auto r = RunProcess(kHotel, {"--headless", "--scene", "1", "--quit-after", "0", "--data-dir", d.path()});
             // A failed assertion here leaves only this lambda; the case itself still goes on to
             // its run.
             ASSERT_EQ(r.exitCode, 0) << r.output;
         },
         {},
         "mount --bind \"$1/prefs.sqlite3\" \"$1/prefs.sqlite3\" && "
         "mount -o remount,ro,bind \"$1/prefs.sqlite3\"",
         0,
         {"keeps preferences in memory only", "the file cannot be written"},
         [](const TempDir& d, const std::string&) {
             // A file that merely cannot be written is not a damaged one, so it must stay under
             // its own name.
             EXPECT_FALSE(fs::exists(d.File("prefs.sqlite3.bad")));
             for (const auto& e : fs::directory_iterator(d.path()))
                 EXPECT_EQ(e.path().filename().string().find(".bad-"), std::string::npos) << e.path();
         }},
    };
    // Asked once, before the loop, since the answer costs a process and holds for all cases.
    const bool canMount = CanMount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mount && !canMount) {
            std::printf("skipped '%s': no private mount namespace here\n", c.what);
            continue;
        }
        // A new folder for each case, so that no fault carries over into the next.
        TempDir dir;
        if (c.prepare) c.prepare(dir);
        std::vector<std::string> args{"--headless", "--scene", "1", "--quit-after", "1", "--data-dir", dir.path()};
        for (std::string a : c.extraArgs) {
            // The table is built before the folder exists, so "@/" stands for it: "@/walk.script"
            // becomes the path of walk.script inside this case's folder.
            if (a.rfind("@/", 0) == 0) a = dir.File(a.substr(2));
            args.push_back(a);
        }
        testsupport::ProcessResult r;
        if (c.mount) {
            // The shell gets the data folder as $1 for the mount line; shift then drops it,
            // leaving the game and its arguments in "$@". The && chain keeps the game from
            // starting on a failed mount, and exec puts the game in the shell's place.
            std::vector<std::string> wrapped{"-m", "sh", "-c", std::string(c.mount) + " && shift && exec \"$@\"",
                                             "sh", dir.path(), kHotel};
            wrapped.insert(wrapped.end(), args.begin(), args.end());
            r = RunProcess("/usr/bin/unshare", wrapped);
        } else {
            r = RunProcess(kHotel, args);
        }
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        // Exactly once: a missing message fails, and so does one repeated at every save.
        for (const std::string& s : c.saysOnce) EXPECT_EQ(CountOf(r.output, s), 1u) << s << "\n" << r.output;
        // Runs outside the private namespace, whose mounts are gone by now, so it sees the real
        // folder.
        if (c.check) c.check(dir, r.output);
    }
}

// A configuration fetch still running when the game loop ends: one that ends within a second has its
// outcome in hotel.log; one that would never end is given up, and the game exits all the same.
TEST(RunUnderFaults, ExitDoesNotWaitForASlowConfigurationServer) {
    using namespace std::chrono_literals;
    struct Case {
        const char* what;
        std::string reply;
        std::chrono::milliseconds pause;
        const char* logSays;
    };
    // At one byte per pause, the first reply is 45 bytes and takes about 0.45 s, inside the second
    // allowed. The other is 40 bytes and would take about 80 s, far past the 4 s limit below.
    const Case cases[] = {
        {"answers within the second", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", 10ms,
         "answered with status 404"},
        {"one byte every 2 s", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}", 2000ms,
         "the fetch had not finished at exit; given up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made for each case and alive until its end, so the connection count belongs to this run
        // alone.
        testsupport::TrickleServer server(c.reply, c.pause);
        TempDir dir;
        // The measured time covers the whole process, start-up included, hence a limit well above
        // the one second of waiting.
        const auto started = std::chrono::steady_clock::now();
        auto r = RunProcess(kHotel, {"--headless", "--scene", "1", "--quit-after", "0", "--data-dir", dir.path(),
                                     "--remote-config", server.url()});
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_LT(took, 4s);
        const std::string log = testsupport::ReadAll(dir.File("hotel.log"));
        EXPECT_NE(log.find(c.logSays), std::string::npos) << log;
        // One connection shows that the fetch was really tried, and not tried again after the 404
        // or the slow reply.
        EXPECT_EQ(server.connections, 1);
    }
}
