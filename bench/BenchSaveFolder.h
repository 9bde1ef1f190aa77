/*
 * Points storage and preferences at a unique temporary directory while the object lives, so code
 * that loads saves must run after its construction.
 */
#pragma once
// A fresh data folder (saves and preferences) for one benchmark, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/storage/DataDir.h"
#include "engine/storage/Prefs.h"

namespace bench {

struct SaveFolder {
    SaveFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "hotel-bench-XXXXXX").string();
        path = mkdtemp(tmpl.data());
        eng::Storage::SetDataPath(path);
        eng::Prefs::Open(path);
    }
    ~SaveFolder() {
        eng::Prefs::Close();
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path, ec);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    std::filesystem::path path;
};

}  // namespace bench
