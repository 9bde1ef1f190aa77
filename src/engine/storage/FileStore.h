#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace eng::Storage {

struct WriteResult {
    bool ok = false;
    std::string error;  // why the write failed; empty on success
    explicit operator bool() const { return ok; }
};

// Whole file as bytes; nullopt when it is missing or unreadable.
std::optional<std::string> ReadFile(const std::filesystem::path& path);
bool Exists(const std::filesystem::path& path);

// Replaces `path` with `text` so that a reader (or the next start after a crash) sees either the old file
// or the new one, never a mix: the text goes to a uniquely named temporary file in the same folder,
// is flushed and fsynced, renamed over the target, and the folder is fsynced (best effort).
// On failure the temporary file is removed and the old file is left untouched.
WriteResult WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

// Creates a new file "<folder>/<prefix><pid>-<16 random hex digits>" with O_EXCL, trying other random
// parts when the name is taken, so a file left by an earlier run (even one with the same process id)
// never blocks it. Returns the open descriptor and sets `created`, or -1 with errno set.
int CreateUniqueFile(const std::filesystem::path& folder, std::string_view prefix,
                     std::filesystem::path& created, mode_t mode = 0644);

// Removes what a killed run can leave in `folder`: temporaries of WriteFileAtomic
// (".<file>.tmp-<pid>-<part>") and write probes (".write-probe-<pid>[-<part>]"). Only plain files of
// exactly these names go; everything else stays. Call once at start, before the first save, while no
// other run uses the folder. Returns what was removed.
std::vector<std::filesystem::path> RemoveStaleTemporaries(const std::filesystem::path& folder);

// Renames a file that cannot be used to "<name>.bad-<YYYYMMDD-HHMMSS>" (with "-2", "-3", ... added when
// that name is taken) in the same folder; an existing file is never overwritten. Returns the new path,
// or nullopt when the file does not exist or cannot be renamed.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);
// Same, with a caller-chosen suffix (used to keep a database and its journal files under matching names).
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view suffix);

// Test seam: the steps of WriteFileAtomic at which a fault can be injected. The hook is called with the
// step about to happen and the target path; returning true makes that step fail as if the OS had failed
// it. With no hook installed the cost is one empty check per step.
enum class WriteStep { CreateTemp, Write, Sync, Rename };
using WriteFaultHook = std::function<bool(WriteStep step, const std::filesystem::path& target)>;
void SetWriteFaultHookForTest(WriteFaultHook hook);  // an empty hook removes it

}  // namespace eng::Storage
