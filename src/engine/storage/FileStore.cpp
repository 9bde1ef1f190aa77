/*
 * Reads, replaces and sets aside whole files in such a way that a failed write leaves the previous
 * content under its name. A write runs in a fixed order: unique temporary, data, fsync, rename,
 * folder sync. Errors travel through errno until they become text, so helpers must leave it set
 * when they fail. ReadFile and Exists first call WaitForQueuedWrite for their path, while writing,
 * moving and cleaning up do not. The clean-up recognises leftovers by name alone, so its patterns
 * must stay in step with the names built here.
 */
#include "engine/storage/FileStore.h"
#include "engine/storage/SaveQueue.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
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

// Read by each write step without a lock, so it may only be changed while no write is running.
WriteFaultHook g_faultHook;
std::atomic<uint64_t> g_tempCounter{0};
constexpr int kCreateAttempts = 16;

// One step of a write; a test hook can make it fail with `injectedErr` instead of running it.
template <class Op>
bool RunStep(WriteStep step, const fs::path& target, int injectedErr, Op op) {
    if (g_faultHook && g_faultHook(step, target)) {
        // The caller's failure path builds its message from errno, just as it does after a real
        // system call.
        errno = injectedErr;
        return false;
    }
    return op();
}

std::string Reason(const char* what, int err) {
    return std::string(what) + ": " + std::strerror(err);
}

// 64 bits no other process or run can predict or repeat: a process id alone is reused (a container's
// game is often process 1 on every start), so a temporary left by a killed run would block the name.
uint64_t RandomPart() {
    uint64_t v = 0;
    if (::getrandom(&v, sizeof v, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof v)) return v;
    // No entropy yet (very early boot): mix the clock with a counter; the exclusive create still guards.
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    // The counter separates calls that see the same clock value, and the multiplication spreads
    // small counts over the high bits.
    v = static_cast<uint64_t>(ts.tv_nsec) ^ (static_cast<uint64_t>(ts.tv_sec) << 30) ^
        (g_tempCounter.fetch_add(1) * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(getpid());
    return v;
}

std::string Hex(uint64_t v) {
    // Room for 16 digits and the terminator; padding keeps the width fixed, so 255 becomes
    // 00000000000000ff.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

bool IsDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Capitals are refused because Hex writes lower case; an empty part is refused too, so a name
// ending in its dash never matches.
bool IsLowerHexOrDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        // write() may accept only a part: if it takes 4 of 10 bytes, p moves on by 4 and the next
        // round offers the other 6.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // Interrupted before a byte was taken, so the same range is offered again.
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

void SyncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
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
    // These two codes mean the call or its flag is not supported, which leads to the fallback;
    // others, such as EEXIST, go to the caller as they are.
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    struct stat st;
    // lstat does not follow links, so a dangling link under the new name also counts as taken.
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
    // An empty file sets the fail bit on out alone, which is not tested, so the result is an empty
    // string and not nullopt.
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

bool Exists(const fs::path& path) {
    WaitForQueuedWrite(path);
    std::error_code ec;
    return fs::exists(path, ec);
}

int CreateUniqueFile(const fs::path& folder, std::string_view prefix, fs::path& created, mode_t mode) {
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        fs::path candidate = folder / (std::string(prefix) + std::to_string(getpid()) + "-" + Hex(RandomPart()));
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            created = std::move(candidate);
            return fd;
        }
        // Only a taken name is worth another draw; errors such as EACCES or ENOSPC end the loop at
        // once.
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

namespace {

std::string TempPrefixFor(const fs::path& target) {
    return "." + target.filename().string() + ".tmp-";
}

bool IsOwnTemporaryName(std::string_view name) {
    // ".<file>.tmp-<pid>-<part>", the part being a counter (older builds) or random hex
    if (name.size() < 2 || name[0] != '.') return false;
    // Searches from the end, as the target's own name may contain ".tmp-". In
    // ".save.json.tmp-42-0f" the match is at 10, leaving "42-0f" to be split into digits and hex.
    // A match below 2 leaves no file name between the dot and the marker.
    const size_t tmp = name.rfind(".tmp-");
    if (tmp == std::string_view::npos || tmp < 2) return false;
    std::string_view rest = name.substr(tmp + 5);
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return false;
    return IsDigits(rest.substr(0, dash)) && IsLowerHexOrDigits(rest.substr(dash + 1));
}

bool IsProbeName(std::string_view name) {
    constexpr std::string_view kProbe = ".write-probe-";
    if (name.substr(0, kProbe.size()) != kProbe) return false;
    std::string_view rest = name.substr(kProbe.size());
    const size_t dash = rest.find('-');
    // Accepts a probe with a process id alone, so both ".write-probe-42" and ".write-probe-42-0f"
    // match.
    if (dash == std::string_view::npos) return IsDigits(rest);
    return IsDigits(rest.substr(0, dash)) && IsLowerHexOrDigits(rest.substr(dash + 1));
}

}  // namespace

WriteResult WriteFileAtomic(const fs::path& path, std::string_view text) {
    WriteResult result;
    fs::path temp;
    int fd = -1;
    // Kept apart from fd, since after the close the descriptor is gone but the temporary must
    // still be unlinked if a later step fails.
    bool created = false;
    auto fail = [&](const char* what) {
        // Taken first, because close() and unlink() below can replace errno.
        int err = errno;
        if (fd >= 0) ::close(fd);
        if (created) ::unlink(temp.c_str());
        result.error = Reason(what, err) + " (" + path.string() + ")";
        return result;
    };

    if (!RunStep(WriteStep::CreateTemp, path, EIO, [&] {
            fd = CreateUniqueFile(path.parent_path(), TempPrefixFor(path), temp, 0644);
            created = fd >= 0;
            return created;
        }))
        return fail("cannot create temporary file");
    if (!RunStep(WriteStep::Write, path, ENOSPC, [&] { return WriteAll(fd, text); }))
        return fail("cannot write temporary file");
    // Must come before the rename: otherwise the new name could reach the disk ahead of the data,
    // and a crash would leave a short or empty file in place of the old one.
    if (!RunStep(WriteStep::Sync, path, EIO, [&] { return ::fsync(fd) == 0; }))
        return fail("cannot flush temporary file");
    int closed = ::close(fd);
    // Cleared even if close() failed, as Linux has released the descriptor by then and fail() must
    // not close that number again.
    fd = -1;
    if (closed != 0) return fail("cannot close temporary file");
    if (!RunStep(WriteStep::Rename, path, EIO, [&] { return std::rename(temp.c_str(), path.c_str()) == 0; }))
        return fail("cannot replace file");

    SyncFolder(path.parent_path());
    result.ok = true;
    return result;
}

std::vector<fs::path> RemoveStaleTemporaries(const fs::path& folder) {
    std::vector<fs::path> removed;
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return removed;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (!IsOwnTemporaryName(name) && !IsProbeName(name)) continue;
        // Copies the name, because the view points into the directory entry, which the next
        // readdir() may overwrite.
        fs::path p = folder / std::string(name);
        struct stat st;
        // Only plain files: a folder or link of such a name is not ours to remove.
        if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(p.c_str()) == 0) removed.push_back(std::move(p));
    }
    ::closedir(d);
    if (!removed.empty()) SyncFolder(folder);
    return removed;
}

std::optional<fs::path> MoveAside(const fs::path& path, std::string_view suffix) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    const std::string base = path.string() + std::string(suffix);
    for (int n = 1; n < 1000; ++n) {
        // Tries base, then base-2 up to base-999, and gives up with nullopt after that.
        fs::path candidate = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        if (RenameNoReplace(path, candidate) == 0) {
            SyncFolder(path.parent_path());
            return candidate;
        }
        // ENOTEMPTY can come from renaming a folder onto a filled one, so it too is treated as a
        // taken name.
        if (errno != EEXIST && errno != ENOTEMPTY) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<fs::path> MoveAside(const fs::path& path) {
    // The stamp is made once, so the numbered candidates share it; two moves within one second
    // differ by their number.
    return MoveAside(path, ".bad-" + TimeStamp());
}

void SetWriteFaultHookForTest(WriteFaultHook hook) {
    g_faultHook = std::move(hook);
}

}  // namespace eng::Storage
