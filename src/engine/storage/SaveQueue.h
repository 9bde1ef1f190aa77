#pragma once
#include <filesystem>
#include <string>

namespace eng::Storage {

// Saves happen on every coin change, so the game cannot wait for the disk: a durable replace (fsync and
// rename) costs several milliseconds on phone and VM storage. WriteFileAtomicQueued copies the text and
// returns; one background writer then replaces each file with WriteFileAtomic, in order, the newest text
// of a file superseding an older one still waiting. Every file on disk is therefore always a complete old
// or new version; a crash loses at most the changes of the last few milliseconds.
//
// Reads through ReadFile/Exists wait for a pending write of the same file, so the game never reads an
// older text than it wrote.
// `savedLine`, when given, is logged (info) once the file is on disk, never before; a failed write logs
// an error instead and counts in FailedQueuedWrites.
void WriteFileAtomicQueued(const std::filesystem::path& path, std::string text, std::string savedLine = {});

// Blocks until every queued write has reached the disk (exit, tests, scene changes).
void FlushQueuedWrites();

// Waits for the pending write of one file, if any.
void WaitForQueuedWrite(const std::filesystem::path& path);

// Number of writes that failed since start (each is also logged with the file and the reason).
int FailedQueuedWrites();

}  // namespace eng::Storage
