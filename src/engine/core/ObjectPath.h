#pragma once
#include <string_view>
#include <vector>

namespace eng {

class GameObject;
class Scene;

// A name that scripts and tools use to reach an object: a plain object name, or "A/B/C", where each part
// names an object somewhere below the one before it (not necessarily a direct child), so "Oda_1/Door"
// is the door inside room 1 whatever lies between them.
bool MatchesObjectPath(const GameObject& go, std::string_view path);

// Every object of the scene that `path` names, in creation order; inactive ones only when asked.
// Objects waiting to be destroyed are never included.
std::vector<GameObject*> FindObjectsByPath(const Scene& scene, std::string_view path, bool includeInactive);

}  // namespace eng
