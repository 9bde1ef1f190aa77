#include "content/Scenes.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <spdlog/spdlog.h>

#include "content/Loader.h"
#include "engine/camera/Camera.h"
#include "engine/nav/NavMesh.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/SaveQueue.h"

namespace content {

namespace {

std::string& RootSlot() {
    static std::string root = HOTEL_DATA_DIR;
    return root;
}

bool& KeepsParsedFiles() {
    static bool keep = true;
    return keep;
}

std::shared_ptr<ContentCache>& CacheSlot() {
    // Never destroyed: freeing the parsed data at exit cost a twentieth of a start, and the system
    // takes the memory back anyway.
    static auto* cache = new std::shared_ptr<ContentCache>();
    return *cache;
}

namespace fs = std::filesystem;

// Baked navmeshes live in "cache/" of the data folder. Each scene version makes its own entry, so only
// the newest few are kept.
constexpr size_t kNavEntriesKept = 4;

void PruneNavEntries(const fs::path& dir, const std::string& keep) {
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> entries;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name == keep || name.rfind("navmesh-", 0) != 0 || e.path().extension() != ".bin") continue;
        entries.emplace_back(e.last_write_time(ec), e.path());
    }
    if (entries.size() < kNavEntriesKept) return;
    std::sort(entries.begin(), entries.end());
    for (size_t i = 0; i + kNavEntriesKept - 1 < entries.size(); ++i) fs::remove(entries[i].second, ec);
}

eng::NavMeshStore DataFolderNavStore() {
    if (eng::Storage::DataPath().empty()) return {};
    const fs::path dir = fs::path(eng::Storage::DataPath()) / "cache";
    eng::NavMeshStore store;
    store.read = [dir](const std::string& name) { return eng::Storage::ReadFile(dir / name); };
    store.write = [dir](const std::string& name, std::string bytes) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        PruneNavEntries(dir, name);
        eng::Storage::WriteFileAtomicQueued(dir / name, std::move(bytes));
    };
    return store;
}

bool BuildScene(eng::Scene& scene, const std::string& file) {
    SceneLoader loader(SharedCache());
    if (!loader.Load(scene, file)) {
        for (const std::string& e : loader.errors()) spdlog::error("{}", e);
        spdlog::error("scene \"{}\" was not started: fix the data errors above", file);
        return false;
    }
    if (loader.wantsNavmesh()) {
        auto& nav = eng::Engine::Get().GetSystem<eng::NavWorld>();
        nav.settings = loader.navmeshSettings();
        nav.store = DataFolderNavStore();
        if (!nav.Bake()) spdlog::warn("scene \"{}\": the navmesh bake found nothing walkable", file);
    }
    // The built scene needs none of the parsed trees (several megabytes); prefabs keep their own files.
    // Letting them go takes some milliseconds, so only a run that asks for it does.
    if (!KeepsParsedFiles()) loader.cache()->ReleaseFiles();
    return true;
}

}  // namespace

const std::string& DataRoot() {
    return RootSlot();
}

void SetDataRoot(const std::string& path) {
    RootSlot() = path;
    CacheSlot().reset();
}

void SetKeepParsedFiles(bool keep) {
    KeepsParsedFiles() = keep;
}

std::shared_ptr<ContentCache> SharedCache() {
    auto& c = CacheSlot();
    if (!c) c = ContentCache::Create(RootSlot());
    return c;
}

void RegisterScenes(eng::Engine& engine) {
    engine.RegisterScene({0, "boot", [](eng::Scene& s) { return BuildScene(s, "scenes/boot.json"); }});
    engine.RegisterScene({1, "game", [](eng::Scene& s) { return BuildScene(s, "scenes/game.json"); }});
}

bool PlaceCameraAt(const std::string& name) {
    eng::Engine* e = eng::Engine::TryGet();
    if (!e) return false;
    eng::GameObject* point = e->scene().FindIncludingInactive(name);
    eng::Camera* cam = eng::Camera::main();
    if (!point || !cam) {
        spdlog::error("--camera-at {}: {}", name,
                      point ? "the scene has no main camera" : "no such camera point");
        return false;
    }
    // Parent the camera to the point so walking code no longer moves it.
    cam->transform().SetParent(&point->transform(), false);
    cam->transform().SetLocalPosition(glm::vec3(0.0f));
    cam->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    return true;
}

}  // namespace content
