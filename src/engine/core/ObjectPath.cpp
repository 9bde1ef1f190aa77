#include "engine/core/ObjectPath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace eng {

namespace {

// The parts between slashes; empty when any part is empty ("A//B", "/A", "A/").
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty()) return {};
        parts.push_back(part);
        if (slash == std::string_view::npos) return parts;
        start = slash + 1;
    }
}

}  // namespace

bool MatchesObjectPath(const GameObject& go, std::string_view path) {
    if (go.name == path) return true;  // also a name that itself holds a '/'
    const auto parts = SplitPath(path);
    if (parts.empty() || go.name != parts.back()) return false;
    // The other parts, last first, each matched by the nearest ancestor of that name: taking the nearest
    // never rules out a match that a farther one would allow.
    const Transform* t = go.transform().parent();
    for (size_t i = parts.size() - 1; i-- > 0;) {
        while (t && t->gameObject()->name != parts[i]) t = t->parent();
        if (!t) return false;
        t = t->parent();
    }
    return true;
}

std::vector<GameObject*> FindObjectsByPath(const Scene& scene, std::string_view path, bool includeInactive) {
    std::vector<GameObject*> out;
    for (const auto& up : scene.objects()) {
        GameObject* go = up.get();
        if (!go || go->destroyPending() || (!includeInactive && !go->activeInHierarchy())) continue;
        if (MatchesObjectPath(*go, path)) out.push_back(go);
    }
    return out;
}

}  // namespace eng
