// The real data: both scenes load and hold what the game looks up; the catalog keeps its rules.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "content/Catalog.h"
#include "content/Loader.h"
#include "content/Scenes.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/Prefs.h"
#include "support/RunProcess.h"

namespace {

using RealData = contenttest::RealDataFolder;

TEST_F(RealData, SceneCheckPasses) {
    std::string report;
    EXPECT_TRUE(content::CheckScenes(report)) << report;
}

TEST_F(RealData, CameraPointsMoveTheMainCamera) {
    content::RegisterScenes(engine_);
    ASSERT_TRUE(engine_.LoadSceneNow(1));
    ASSERT_TRUE(content::PlaceCameraAt("cam_room"));
    engine_.Advance(0.1f);
    const glm::vec3 at = eng::Camera::main()->transform().position();
    const glm::vec3 want = engine_.scene().Find("cam_room")->transform().position();
    EXPECT_LT(glm::length(at - want), 1e-3f);
    EXPECT_FALSE(content::PlaceCameraAt("cam_nowhere"));
}

// An item hung on a room wall gets the wall's placement rotation, so that rotation must face into the
// room, in the rooms across the corridor (turned 180 degrees) as much as in the others.
TEST_F(RealData, WallItemsFaceIntoTheirRoom) {
    content::RegisterScenes(engine_);
    ASSERT_TRUE(engine_.LoadSceneNow(1));
    for (int i = 0; i < content::kRoomCount; ++i) {
        eng::GameObject* room = engine_.scene().Find("Oda_" + std::to_string(i));
        ASSERT_NE(room, nullptr) << i;
        const glm::vec3 centre = room->transform().Find("Floor")->position();
        for (const char* w : {"Wall_Back", "Wall_Left", "Wall_Right", "Wall_Bath"}) {
            eng::Transform* wall = room->transform().Find("Walls")->Find(w);
            ASSERT_NE(wall, nullptr) << w;
            const glm::vec3 forward = wall->Find("PlacementAngle")->forward();
            const glm::vec3 inward = centre - wall->position();
            EXPECT_GT(glm::dot(glm::vec2(forward.x, forward.z), glm::vec2(inward.x, inward.z)), 0.0f)
                << "Oda_" << i << "/" << w;
        }
    }
}

// The catalog rules catch a broken catalog (the real one is checked above).
class CatalogRules : public contenttest::DataFolder {};

TEST_F(CatalogRules, CatchBrokenEntries) {
    Write("prefabs/i.json", R"({"prefabs": {
        "bed": {"name": "Bed", "tag": "esya", "children": [{"name": "B", "mesh": {"shape": "blend",
                "base": {"shape": "box"}, "shapes": [{"name": "unmade", "target": {"shape": "box", "size": [1, 2, 1]}}]}}]},
        "chair": {"name": "Chair", "tag": "esya", "mesh": {"shape": "box"}}}})");
    auto item = [](int id, const char* kind, const char* prefab) {
        return std::string(R"({"esyaID": )") + std::to_string(id) + R"(, "zorunluEsyaTuru": ")" + kind +
               R"(", "esyaPrefab": "prefabs/i.json#)" + prefab +
               R"(", "adi": "Thing", "fiyati": 10, "energiFiyati": 1, "yildizDegeri": 5, "gerekliOtelYildizSayisi": 1})";
    };
    // Item 1 repeats id 0; item 2 is a "bed" without a blend mesh; item 3 is a toilet on the floor.
    Write("catalog.json",
          "{\"items\": [" + item(0, "yatak", "bed") + "," + item(0, "degil", "chair") + "," +
              item(2, "yatak", "chair") + "," + item(3, "klozet", "chair") +
              R"(], "placement": [{"esyaYeri": "zemin"}, {"esyaYeri": "zemin"}, {"esyaYeri": "zemin"},
                              {"esyaYeri": "zemin"}], "categories": [{"allMenuUrunID": [0, 1, 2, 3, 9]}], "roomTerms": []})");
    auto cache = content::ContentCache::Create(root_);
    content::Catalog cat;
    std::vector<std::string> errors;
    ASSERT_TRUE(content::LoadCatalog(*cache, cat, errors));
    content::CheckCatalog(*cache, cat, errors);
    std::string all;
    for (auto& e : errors) all += e + "\n";
    for (const char* want :
         {"esyaID 0 is not unique", "has esyaID 0, must equal its position", "is a bed without a blend mesh",
          "toilets go on toilet floors", "lists unknown id 9", "at least 79 items are needed",
          "gift position 50 is missing", "roomTerms needs 14"})
        EXPECT_NE(all.find(want), std::string::npos) << want << "\n" << all;
}

// `hotel --check-scene` runs the same check from the command line.
TEST(CheckSceneCommand, PassesOnTheRealData) {
    testsupport::TempDir dir;
    auto r = testsupport::RunProcess(HOTEL_BINARY, {"--check-scene", "--data-dir", dir.path()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
