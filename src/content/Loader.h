#pragma once
// Scene and prefab loader. Format: docs/data-format.md.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/Json.h"

#include "engine/core/Scene.h"
#include "engine/gfx/Mesh.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/Sprite.h"

namespace content {

struct PrefabData;

// Parsed files, prefabs and icons of one data folder, shared by every load from it. Prefabs are
// parsed and checked once; a prefab stays cached while anything still holds it.
class ContentCache : public std::enable_shared_from_this<ContentCache> {
public:
    static std::shared_ptr<ContentCache> Create(std::filesystem::path dataRoot);

    const std::filesystem::path& root() const { return root_; }

    // The parsed file at a data path; null with `error` set (no prefix) when it cannot be had.
    std::shared_ptr<const Json> File(const std::string& path, std::string& error);
    // Lets go of the parsed files once a scene is built (several megabytes of trees); prefabs keep the
    // files they were read from, and a later read parses the file again.
    void ReleaseFiles() { files_.clear(); }
    // A prefab ("file.json" or "file.json#name"); null after appending messages to `errors`.
    eng::PrefabRef Prefab(const std::string& path, std::vector<std::string>& errors);
    // An icon drawn from a prefab's meshes; null after appending messages to `errors`.
    eng::SpriteRef Icon(const std::string& prefabPath, int size, std::vector<std::string>& errors);

    std::shared_ptr<PrefabData> PrefabDataOf(const eng::PrefabRef& p) const;

private:
    explicit ContentCache(std::filesystem::path root) : root_(std::move(root)) {}
    std::filesystem::path root_;
    std::filesystem::path canonRoot_;  // root_ with links resolved, found at the first file
    std::map<std::string, std::shared_ptr<const Json>> files_;
    std::map<std::string, std::weak_ptr<const eng::Prefab>> prefabs_;
    std::map<std::string, eng::PrefabRef> loading_;  // prefabs being checked; lets them name themselves
    std::map<const eng::Prefab*, std::weak_ptr<PrefabData>> data_;
    std::map<std::string, eng::SpriteRef> icons_;
};

class SceneLoader {
public:
    explicit SceneLoader(std::shared_ptr<ContentCache> cache) : cache_(std::move(cache)) {}
    explicit SceneLoader(const std::filesystem::path& dataRoot) : cache_(ContentCache::Create(dataRoot)) {}

    // Builds a scene file and everything it includes into `scene`: objects, then patches, then references;
    // the objects are woken at the end. On any error nothing of the file stays in the scene.
    bool Load(eng::Scene& scene, const std::string& scenePath);

    eng::PrefabRef LoadPrefab(const std::string& path);

    const std::vector<std::string>& errors() const { return errors_; }
    // All messages, one a line.
    std::string ErrorText() const;
    // The scene's "navmesh" section: whether it has one, and its bake settings.
    bool wantsNavmesh() const { return hasNavmesh_; }
    const eng::NavBakeSettings& navmeshSettings() const { return navSettings_; }
    std::shared_ptr<ContentCache> cache() const { return cache_; }

private:
    std::shared_ptr<ContentCache> cache_;
    std::vector<std::string> errors_;
    bool hasNavmesh_ = false;
    eng::NavBakeSettings navSettings_;
};

// "data/<path>" as used at the start of every message.
std::string DisplayPath(const std::string& dataPath);

}  // namespace content
