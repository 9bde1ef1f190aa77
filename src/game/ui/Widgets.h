#pragma once
// Small writes to the scene's UI that every panel makes. A reference the scene left unset is skipped,
// and an unchanged value is not written again, so panels can refresh every frame at no cost.
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace widgets {

inline void SetText(const eng::Ref<eng::Text>& label, std::string s) {
    if (eng::Text* t = label.get(); t && t->text != s) t->text = std::move(s);
}

// Shown at 1, hidden at 0: how context buttons and panels come and go.
inline void SetScale(const eng::Ref<eng::GameObject>& o, float s) {
    if (eng::GameObject* go = o.get(); go && go->transform().localScale() != glm::vec3(s))
        go->transform().SetLocalScale(glm::vec3(s));
}

}  // namespace widgets
