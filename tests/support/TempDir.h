#pragma once
#include <filesystem>
#include <set>
#include <string>

namespace testsupport {

// A fresh empty folder under the system temp folder (unique name, mkdtemp), removed with everything in
// it by the destructor, even when a test left parts of it read-only.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Names of the entries directly inside the folder.
    std::set<std::string> Entries() const;

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
