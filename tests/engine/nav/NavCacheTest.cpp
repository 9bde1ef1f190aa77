#include <cstring>
#include <map>
#include <string>

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "engine/physics/SceneKit.h"

using namespace eng;
using testkit::Box;

namespace {

// A floor with a wall across it, baked through a store that keeps its entries in memory.
class NavCacheTest : public testkit::EngineTest {
protected:
    std::map<std::string, std::string> files;
    int writes = 0;

    void SetUp() override {
        Box(scene, "floor", {0, -0.25f, 0}, {20, 0.5f, 20})->AddComponent<NavWalkable>();
        wall = Box(scene, "wall", {0, 1.5f, -2}, {0.2f, 3, 16});
        wall->AddComponent<NavWalkable>()->area = NavArea::NotWalkable;
        nav().store.read = [this](const std::string& name) -> std::optional<std::string> {
            auto it = files.find(name);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
        nav().store.write = [this](const std::string& name, std::string bytes) {
            ++writes;
            files[name] = std::move(bytes);
        };
    }
    NavWorld& nav() { return engine.GetSystem<NavWorld>(); }
    // Path length from one side of the wall to the other: the same mesh gives the same path.
    float PathLength() {
        std::vector<glm::vec3> corners;
        if (nav().CalculatePath({-5, 0, -5}, {5, 0, -5}, corners) != NavPathStatus::Complete) return -1.0f;
        float len = 0.0f;
        for (size_t i = 1; i < corners.size(); ++i) len += glm::length(corners[i] - corners[i - 1]);
        return len;
    }
    GameObject* wall = nullptr;
};

TEST_F(NavCacheTest, SameDataLoadsTheStoredMeshAndChangedDataBakesAnew) {
    ASSERT_TRUE(nav().Bake());
    EXPECT_FALSE(nav().lastBakeFromCache());
    ASSERT_EQ(files.size(), 1u);
    const int polys = nav().polygonCount();
    const float baked = PathLength();
    ASSERT_GT(baked, 10.0f);  // round the wall

    ASSERT_TRUE(nav().Bake());
    EXPECT_TRUE(nav().lastBakeFromCache());
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(nav().polygonCount(), polys);
    EXPECT_FLOAT_EQ(PathLength(), baked);

    // The wall moved: another entry, and the path no longer has to go round it at that place.
    wall->transform().SetPosition({0, 1.5f, 8});
    ASSERT_TRUE(nav().Bake());
    EXPECT_FALSE(nav().lastBakeFromCache());
    EXPECT_EQ(files.size(), 2u);
    EXPECT_NEAR(PathLength(), 10.0f, 0.5f);

    nav().settings.agentRadius = 0.5f;  // settings are part of what a mesh is made from
    ASSERT_TRUE(nav().Bake());
    EXPECT_FALSE(nav().lastBakeFromCache());
}

// Every kind of bad entry is refused with a warning, and the scene still gets a working mesh.
TEST_F(NavCacheTest, DamagedOrForeignEntriesAreRefusedAndBakedOver) {
    ASSERT_TRUE(nav().Bake());
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files.begin()->first;
    const std::string good = files.begin()->second;
    const float baked = PathLength();
    constexpr size_t kHeader = 32;  // the cache file's own header, then Detour's data

    // Rewrites the cache file's checksum over a changed body, as a made-up file would carry.
    auto resealed = [&](std::string f) {
        std::string body = f.substr(kHeader);
        const uint64_t sum = NavCache::Hash(body.data(), body.size());
        std::memcpy(f.data() + 16, &sum, sizeof sum);
        return f;
    };
    auto withMeshHeader = [&](void (*edit)(dtMeshHeader&)) {
        std::string f = good;
        dtMeshHeader h;
        std::memcpy(&h, f.data() + kHeader, sizeof h);
        edit(h);
        std::memcpy(f.data() + kHeader, &h, sizeof h);
        return resealed(f);
    };
    struct Case {
        const char* what;
        std::string file;
        const char* reason;
    };
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x5a;
    std::string foreign = good;
    foreign[8] ^= 1;  // the key
    std::string badIndex = good;
    {
        // The first polygon's first vertex index points past the vertices.
        dtMeshHeader h;
        std::memcpy(&h, good.data() + kHeader, sizeof h);
        const size_t polys = kHeader + ((sizeof(dtMeshHeader) + 3) & ~size_t(3)) +
                             ((sizeof(float) * 3 * size_t(h.vertCount) + 3) & ~size_t(3));
        const unsigned short past = static_cast<unsigned short>(h.vertCount + 5);
        std::memcpy(badIndex.data() + polys + offsetof(dtPoly, verts), &past, sizeof past);
        badIndex = resealed(badIndex);
    }
    const Case cases[] = {
        {"empty", "", "shorter than its header"},
        {"truncated", good.substr(0, good.size() - 7), "its length is wrong"},
        {"not ours", std::string(200, 'x'), "not a navmesh cache file"},
        {"a byte changed", flipped, "its checksum does not match"},
        {"made from other data", foreign, "made from other scene data"},
        {"more polygons claimed than stored",
         withMeshHeader([](dtMeshHeader& h) { h.polyCount += 1; }), "counts are impossible"},
        {"a part sized wrong", withMeshHeader([](dtMeshHeader& h) { h.maxLinkCount += 64; }), "do not add up"},
        {"a polygon naming a missing vertex", badIndex, "names a vertex that does not exist"},
    };
    for (const Case& c : cases) {
        files[name] = c.file;
        writes = 0;
        testkit::LogSpy log;
        ASSERT_TRUE(nav().Bake()) << c.what;
        EXPECT_FALSE(nav().lastBakeFromCache()) << c.what;
        EXPECT_TRUE(log.Contains(c.reason)) << c.what;
        EXPECT_EQ(writes, 1) << c.what;  // the bad entry is replaced
        EXPECT_FLOAT_EQ(PathLength(), baked) << c.what;
    }
    ASSERT_TRUE(nav().Bake());
    EXPECT_TRUE(nav().lastBakeFromCache());
}

}  // namespace
