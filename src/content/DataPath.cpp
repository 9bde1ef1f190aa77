/*
 * Handles the file paths that data files write: it validates them, splits off a fragment after
 * '#', and expands a '*' pattern into the files that match. CheckDataPath does not accept '#', so
 * a path with a fragment has to be split before it is checked. ExpandPattern does no validation
 * itself and searches one directory without descending into others.
 */
#include "content/DataPath.h"

#include <algorithm>
#include <system_error>

namespace content {

std::string CheckDataPath(const std::string& path, bool allowPattern) {
    if (path.empty()) return "empty path";
    if (path.front() == '/') return "absolute paths are not allowed";
    if (path.find('\\') != std::string::npos) return "use '/' in paths";
    size_t start = 0;
    const size_t lastSlash = path.rfind('/');
    // The <= lets a trailing slash be caught: for "a/" the second pass starts at 2, equal to the
    // size, and finds an empty segment.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string seg = path.substr(start, end - start);
        if (seg.empty()) return "empty path segment";
        if (seg == "." || seg == "..") return "'.' and '..' are not allowed in paths";
        const bool last = lastSlash == std::string::npos || start > lastSlash;
        for (char ch : seg) {
            const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                               (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.';
            if (plain) continue;
            if (ch == '*' && allowPattern && last) continue;
            return std::string("character '") + ch + "' is not allowed in paths";
        }
        start = end + 1;
    }
    return {};
}

void SplitFragment(const std::string& path, std::string& file, std::string& fragment) {
    // Splits at the first '#', so "a.json#b#c" gives "a.json" and "b#c".
    const size_t hash = path.find('#');
    if (hash == std::string::npos) {
        file = path;
        fragment.clear();
    } else {
        file = path.substr(0, hash);
        fragment = path.substr(hash + 1);
    }
}

namespace {

bool Matches(const std::string& pattern, const std::string& name) {
    // '*' matches any run of characters; enough for "state*.json".
    size_t p = 0, n = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // Remembers the star and lets it match nothing at first; `mark` is where the text
            // after the star is being tried.
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            // On a mismatch the last star takes one more character and the rest is tried again.
            // For "state*.json" and "state10.json" the star takes "1", then "10", and then ".json"
            // fits.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

std::vector<std::string> ExpandPattern(const std::filesystem::path& root, const std::string& pattern) {
    std::vector<std::string> out;
    const size_t slash = pattern.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : pattern.substr(0, slash);
    const std::string leaf = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    std::error_code ec;
    // A directory that cannot be opened sets `ec`, which ends the loop at once and gives an empty
    // list.
    for (auto it = std::filesystem::directory_iterator(root / dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        if (Matches(leaf, name)) out.push_back(dir.empty() ? name : dir + "/" + name);
    }
    // Directory order is unspecified, so sorting makes the result repeatable. It compares text, so
    // "state10.json" comes before "state2.json".
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace content
