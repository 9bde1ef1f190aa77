#pragma once
// Whole-game runs for end-to-end tests: a data folder past the tutorial and a headless run of a script.
// Header-only because it needs the preferences store, which the support library does not link.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "support/RunProcess.h"

namespace testsupport {

// A fresh data folder whose tutorial is over, so locked doors offer the buy button and the computers work;
// the hotel has its name, so the first start's name panel does not cover the screen.
inline std::string DataPastTutorial(const TempDir& tmp) {
    const std::string dir = tmp.File("data");
    std::filesystem::create_directories(dir);
    eng::PrefsStore prefs;
    EXPECT_TRUE(prefs.Open(dir));
    prefs.SetInt("tutorialNo", -1);
    prefs.SetString("otelAdi", "Test Hotel");
    prefs.Close();
    return dir;
}

// Plays `script` headless in the game scene with seed 1 for at most `quitAfter` game seconds.
inline ProcessResult PlayHeadless(const std::string& binary, const TempDir& tmp, const std::string& data,
                                  const std::string& script, int quitAfter) {
    { std::ofstream(tmp.File("run.script")) << script; }
    return RunProcess(binary, {"--headless", "--scene", "1", "--seed", "1", "--quit-after", std::to_string(quitAfter),
                               "--data-dir", data, "--script", tmp.File("run.script")});
}

inline bool Has(const std::string& text, const std::string& what) {
    return text.find(what) != std::string::npos;
}

}  // namespace testsupport
