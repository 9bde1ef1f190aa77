#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace content {

// Checks a path written in the data: relative, '/'-separated, no '.'/'..' or empty segments, and only
// [A-Za-z0-9_.-] (plus '*' when `allowPattern`). Returns an empty string when valid, else the reason.
// This is what keeps data files from naming anything outside the data folder.
std::string CheckDataPath(const std::string& path, bool allowPattern = false);

// Splits "file.json#name" into file and fragment (empty when there is none).
void SplitFragment(const std::string& path, std::string& file, std::string& fragment);

// Files matching a pattern whose last segment may hold '*', relative to `root`, in name order.
std::vector<std::string> ExpandPattern(const std::filesystem::path& root, const std::string& pattern);

}  // namespace content
