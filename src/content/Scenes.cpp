#include "content/Scenes.h"

#include <spdlog/spdlog.h>

#include "content/Loader.h"
#include "engine/camera/Camera.h"
#include "engine/nav/NavMesh.h"

namespace content {

namespace {

std::string& RootSlot() {
    static std::string root = HOTEL_DATA_DIR;
    return root;
}

std::shared_ptr<ContentCache>& CacheSlot() {
    static std::shared_ptr<ContentCache> cache;
    return cache;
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
        if (!nav.Bake()) spdlog::warn("scene \"{}\": the navmesh bake found nothing walkable", file);
    }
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
