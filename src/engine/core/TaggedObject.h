#pragma once
#include <string>

#include "engine/core/Engine.h"

namespace eng {

// FindWithTag for a tag that one object carries (the player, the reception computer), asked every
// frame: the object found is kept and the scene is searched again only once it is gone, inactive,
// being destroyed or no longer tagged so. A search walks every object of the scene.
class TaggedObject {
public:
    explicit TaggedObject(std::string tag) : tag_(std::move(tag)) {}

    GameObject* get() {
        GameObject* go = found_.get();
        if (!go || go->destroyPending() || go->tag != tag_ || !go->activeInHierarchy()) {
            go = FindWithTag(tag_);
            found_ = go;
        }
        return go;
    }

private:
    std::string tag_;
    Ref<GameObject> found_;
};

}  // namespace eng
