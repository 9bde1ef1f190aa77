/*
 * Checks how the data folder is chosen and prepared, and how file names are joined to it.
 * ResolveDataDir runs over a table of candidates while EnvVar objects pin XDG_DATA_HOME and HOME,
 * so the results do not depend on the machine. PrepareDataDir works on real folders, mostly inside
 * a TempDir; it returns an empty string on success and the reason otherwise.
 */
#include "engine/storage/DataDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "TempDir.h"

using namespace eng;
using hoteltest::TempDir;
namespace fs = std::filesystem;

namespace {

// Sets or unsets an environment variable for one scope.
class EnvVar {
public:
    // Copies the old value first, because the pointer from getenv may go stale once the variable
    // changes. An empty optional means unset, not set to "".
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Not copied, so the name must outlive the object; the callers pass string literals.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(DataDir, ResolveOrderOfPrecedence) {
    struct Case {
        const char* what;
        std::string override_, frontEnd;
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {"override wins", "/o/dir/", "/front", "/xdg", "/home/u", "/o/dir"},
        {"front end default next", "", "/front/org/hotel/", "/xdg", "/home/u", "/front/org/hotel"},
        {"then XDG_DATA_HOME", "", "", "/xdg", "/home/u", "/xdg/hotel"},
        {"relative XDG_DATA_HOME is ignored", "", "", "rel/xdg", "/home/u", "/home/u/.local/share/hotel"},
        {"then HOME", "", "", std::nullopt, "/home/u", "/home/u/.local/share/hotel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        // fs::path compares element-wise, so a trailing separator would be a difference.
        EXPECT_EQ(Storage::ResolveDataDir(c.override_, c.frontEnd).string(), c.expected);
    }
}

TEST(DataDir, RelativeOverrideBecomesAbsolute) {
    fs::path p = Storage::ResolveDataDir("saves/../data", "");
    EXPECT_TRUE(p.is_absolute());
    // "saves/.." cancels out textually, so no folder called saves has to exist.
    EXPECT_EQ(p, (fs::current_path() / "data").lexically_normal());
}

TEST(DataDir, PrepareCreatesNestedFolderAndLeavesNoProbe) {
    TempDir tmp;
    const fs::path dir = tmp / "a/b/c";
    EXPECT_EQ(Storage::PrepareDataDir(dir), "");
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(Storage::PrepareDataDir(dir), "") << "an existing folder is fine";
}

TEST(DataDir, PrepareNamesFolderAndReason) {
    TempDir tmp;
    // A file where a folder is expected: asking for it directly and asking for a folder below it
    // must give different reasons.
    std::ofstream(tmp / "plain-file") << "x";
    struct Case {
        fs::path dir;
        const char* reason;
    };
    const Case cases[] = {
        {tmp / "plain-file", "not a folder"},
        {tmp / "plain-file" / "sub", "Not a directory"},
    };
    for (const Case& c : cases) {
        std::string err = Storage::PrepareDataDir(c.dir);
        EXPECT_NE(err.find("\"" + c.dir.string() + "\""), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << "one line";
    }
    // Neither refusal may replace the file or leave anything beside it.
    EXPECT_EQ(tmp.Entries(), std::set<std::string>{"plain-file"});
}

// An existing folder that refuses new files is only found by the probe.
TEST(DataDir, PrepareRejectsFolderThatCannotBeWritten) {
    TempDir tmp;
    fs::path dir = tmp / "locked";
    fs::create_directory(dir);
    // The owner can still list and enter the folder, but cannot create entries in it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    // Root writes through folder permissions; /proc takes no new files from anyone.
    if (geteuid() == 0) dir = "/proc";
    std::string err = Storage::PrepareDataDir(dir);
    // rfind with position 0 matches only at the start, so this is a prefix test; the system's
    // reason after it is left open.
    EXPECT_EQ(err.rfind("Cannot write to data folder \"" + dir.string() + "\": ", 0), 0u) << err;
}

TEST(DataDir, DataPathHasNoTrailingSeparator) {
    Storage::SetDataPath("/tmp/some/dir/");
    EXPECT_EQ(Storage::DataPath() + "/oyuncuVeri.json", "/tmp/some/dir/oyuncuVeri.json");
    // The path is static state and would otherwise carry over into later tests of the same
    // process.
    Storage::SetDataPath("");
}
