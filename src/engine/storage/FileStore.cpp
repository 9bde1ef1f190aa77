#include "engine/storage/FileStore.h"
#include "engine/storage/SaveQueue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace eng::Storage {

namespace fs = std::filesystem;

namespace {

WriteFaultHook g_faultHook;
std::atomic<uint32_t> g_tempCounter{0};

// One step of a write; a test hook can make it fail with `injectedErr` instead of running it.
template <class Op>
bool RunStep(WriteStep step, const fs::path& target, int injectedErr, Op op) {
    if (g_faultHook && g_faultHook(step, target)) {
        errno = injectedErr;
        return false;
    }
    return op();
}

std::string Reason(const char* what, int err) {
    return std::string(what) + ": " + std::strerror(err);
}

// Hidden, unique per process and call, and in the target's own folder so the rename stays atomic.
fs::path TempPathFor(const fs::path& target) {
    std::string name = "." + target.filename().string() + ".tmp-" + std::to_string(getpid()) + "-" +
                       std::to_string(g_tempCounter.fetch_add(1));
    return target.parent_path() / name;
}

bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: some file systems refuse to sync a folder
    ::close(fd);
}

// rename() that never replaces an existing file. Falls back to a check-then-rename where the file
// system does not support the no-replace flag.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from.c_str(), to.c_str());
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

std::optional<std::string> ReadFile(const fs::path& path) {
    WaitForQueuedWrite(path);
    std::error_code ec;
    if (fs::is_directory(path, ec)) return std::nullopt;  // a folder opens as a stream on Linux
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

bool Exists(const fs::path& path) {
    WaitForQueuedWrite(path);
    std::error_code ec;
    return fs::exists(path, ec);
}

WriteResult WriteFileAtomic(const fs::path& path, std::string_view text) {
    WriteResult result;
    const fs::path temp = TempPathFor(path);
    int fd = -1;
    bool created = false;
    auto fail = [&](const char* what) {
        int err = errno;
        if (fd >= 0) ::close(fd);
        if (created) ::unlink(temp.c_str());
        result.error = Reason(what, err) + " (" + path.string() + ")";
        return result;
    };

    if (!RunStep(WriteStep::CreateTemp, path, EIO, [&] {
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            created = fd >= 0;
            return created;
        }))
        return fail("cannot create temporary file");
    if (!RunStep(WriteStep::Write, path, ENOSPC, [&] { return WriteAll(fd, text); }))
        return fail("cannot write temporary file");
    if (!RunStep(WriteStep::Sync, path, EIO, [&] { return ::fsync(fd) == 0; }))
        return fail("cannot flush temporary file");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("cannot close temporary file");
    if (!RunStep(WriteStep::Rename, path, EIO, [&] { return std::rename(temp.c_str(), path.c_str()) == 0; }))
        return fail("cannot replace file");

    SyncFolder(path.parent_path());
    result.ok = true;
    return result;
}

std::optional<fs::path> MoveAside(const fs::path& path, std::string_view suffix) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    const std::string base = path.string() + std::string(suffix);
    for (int n = 1; n < 1000; ++n) {
        fs::path candidate = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        if (RenameNoReplace(path, candidate) == 0) {
            SyncFolder(path.parent_path());
            return candidate;
        }
        if (errno != EEXIST && errno != ENOTEMPTY) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<fs::path> MoveAside(const fs::path& path) {
    return MoveAside(path, ".bad-" + TimeStamp());
}

void SetWriteFaultHookForTest(WriteFaultHook hook) {
    g_faultHook = std::move(hook);
}

}  // namespace eng::Storage
