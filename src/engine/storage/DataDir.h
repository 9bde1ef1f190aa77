#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace eng::Storage {

// Picks the data folder: an explicit `--data-dir` wins, then the default the front end passes in
// (the windowed build hands over its per-user pref path), then $XDG_DATA_HOME/<appName> (absolute values
// only, as the XDG rules say), then ~/.local/share/<appName>. The result is absolute. Returns an empty
// path only when no home folder can be found at all.
std::filesystem::path ResolveDataDir(std::string_view overrideDir, std::string_view frontEndDefault,
                                     std::string_view appName = "hotel");

// Creates the folder (and its parents) and proves it is writable by creating and removing a probe file.
// Returns an empty string when the folder is usable, else one line naming the folder and the OS reason,
// ready to print before exiting. Writes nothing else.
std::string PrepareDataDir(const std::filesystem::path& dir);

// The process-wide data folder, set once at start (tests set it to their temporary folder).
// DataPath() has no trailing separator, so save paths read DataPath() + "/name.json".
void SetDataPath(const std::filesystem::path& dir);
const std::string& DataPath();

}  // namespace eng::Storage
