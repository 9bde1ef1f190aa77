/*
 * Chooses the folder that holds the program's data, checks that it can be written, and keeps the
 * chosen path for the whole process. Resolving only computes a path and creates nothing on disk;
 * preparing creates the folder and hands trouble back as text. Neither of them records its result,
 * so DataPath() is empty until SetDataPath runs, and the string behind both has no lock.
 */
#include "engine/storage/DataDir.h"
#include "engine/storage/FileStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace eng::Storage {

namespace fs = std::filesystem;

namespace {

std::string g_dataPath;

std::string Quoted(const fs::path& p) {
    return "\"" + p.string() + "\"";
}

std::string HomeDir() {
    // An empty HOME counts as unset, and the lookup goes on to the user database entry of the real
    // user id.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

// Absolute and normal, without a trailing separator (front ends hand over "dir/").
fs::path Clean(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    fs::path out = (ec ? p : abs).lexically_normal();
    // "/data/x/" has an empty file name, so parent_path() turns it into "/data/x"; the root "/"
    // has no relative part and is kept.
    if (!out.has_filename() && out.has_relative_path()) out = out.parent_path();
    return out;
}

}  // namespace

fs::path ResolveDataDir(std::string_view overrideDir, std::string_view frontEndDefault,
                        std::string_view appName) {
    if (!overrideDir.empty()) return Clean(fs::path(overrideDir));
    if (!frontEndDefault.empty()) return Clean(fs::path(frontEndDefault));
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return Clean(fs::path(xdg) / appName);
    std::string home = HomeDir();
    if (home.empty()) return {};
    return Clean(fs::path(home) / ".local" / "share" / appName);
}

std::string PrepareDataDir(const fs::path& dir) {
    if (dir.empty()) return "Cannot use a data folder: no home folder found; pass --data-dir DIR";
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec))
        return "Cannot use data folder " + Quoted(dir) + ": it exists and is not a folder";
    // A folder that is already there leaves ec clear, so repeated starts pass this step.
    fs::create_directories(dir, ec);
    if (ec) return "Cannot create data folder " + Quoted(dir) + ": " + ec.message();

    // Writability is only known by writing: permissions, read-only mounts and quotas all show up here.
    // A probe left by a killed run must not stand in the way, so its name is never reused.
    fs::path probe;
    int fd = CreateUniqueFile(dir, ".write-probe-", probe, 0600);
    if (fd < 0) return "Cannot write to data folder " + Quoted(dir) + ": " + std::strerror(errno);
    bool wrote = ::write(fd, "x", 1) == 1;
    // Saved at once, because close() and unlink() may overwrite errno before the message is built.
    int writeErr = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!wrote) return "Cannot write to data folder " + Quoted(dir) + ": " + std::strerror(writeErr);
    return {};
}

void SetDataPath(const fs::path& dir) {
    std::string s = dir.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    g_dataPath = std::move(s);
}

// Returns a reference to the shared string, so a caller holding it sees the effect of a later
// SetDataPath.
const std::string& DataPath() {
    return g_dataPath;
}

}  // namespace eng::Storage
