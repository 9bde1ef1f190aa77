#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "content/Loader.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/Prefs.h"
#include "support/TempDir.h"

namespace contenttest {

// A throw-away data folder with files written by the test, and a fresh engine.
class DataFolder : public ::testing::Test {
protected:
    void Write(const std::string& rel, const std::string& text) {
        auto p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // Loads `scene` into the engine's scene; returns the loader for its messages.
    content::SceneLoader& Load(const std::string& scene = "scene.json") {
        loader_ = std::make_unique<content::SceneLoader>(root_);
        loaded_ = loader_->Load(engine_.scene(), scene);
        return *loader_;
    }
    std::string FirstError() const { return loader_->errors().empty() ? "" : loader_->errors().front(); }

    testsupport::TempDir dir_;
    std::filesystem::path root_ = dir_.path();
    eng::Engine engine_;
    std::unique_ptr<content::SceneLoader> loader_;
    bool loaded_ = false;
};

// The real data folder, with a fresh save folder and preferences store, as the app prepares them before
// the game scene starts.
class RealDataFolder : public DataFolder {
protected:
    void SetUp() override;
    void TearDown() override;
};

inline void RealDataFolder::SetUp() {
    content::SetDataRoot(HOTEL_SOURCE_DIR "/data");
    eng::Storage::SetDataPath(root_);
    ASSERT_TRUE(eng::Prefs::Open(root_));
}
inline void RealDataFolder::TearDown() {
    eng::Prefs::Close();
    eng::Storage::SetDataPath("");
}

}  // namespace contenttest
