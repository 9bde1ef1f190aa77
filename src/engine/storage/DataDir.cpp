#include "engine/storage/DataDir.h"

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

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

std::string HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

fs::path Absolute(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    return (ec ? p : abs).lexically_normal();
}

}  // namespace

fs::path ResolveDataDir(std::string_view overrideDir, std::string_view frontEndDefault, std::string_view appName) {
    if (!overrideDir.empty()) return Absolute(fs::path(overrideDir));
    if (!frontEndDefault.empty()) return Absolute(fs::path(frontEndDefault));
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / appName).lexically_normal();
    std::string home = HomeDir();
    if (home.empty()) return {};
    return (fs::path(home) / ".local" / "share" / appName).lexically_normal();
}

std::string PrepareDataDir(const fs::path& dir) {
    if (dir.empty()) return "Cannot use a data folder: no home folder found; pass --data-dir DIR";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "Cannot create data folder " + Quoted(dir) + ": " + ec.message();
    if (!fs::is_directory(dir, ec)) return "Cannot use data folder " + Quoted(dir) + ": it is not a folder";

    // Writability is only known by writing: permissions, read-only mounts and quotas all show up here.
    fs::path probe = dir / (".write-probe-" + std::to_string(getpid()));
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return "Cannot write to data folder " + Quoted(dir) + ": " + std::strerror(errno);
    bool wrote = ::write(fd, "x", 1) == 1;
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

const std::string& DataPath() { return g_dataPath; }

}  // namespace eng::Storage
