/*
 * Creates a uniquely named folder on construction and deletes it on destruction, restoring the
 * owner's permissions first.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "hotel-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in `tmpl`.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Each folder gets its permissions back before the iterator steps into it.
    for (auto& e : fs::recursive_directory_iterator(path_, ec))
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::set<std::string> TempDir::Entries() const {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(path_)) names.insert(e.path().filename().string());
    return names;
}

}  // namespace testsupport
