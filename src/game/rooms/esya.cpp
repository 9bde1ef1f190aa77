#include "game/rooms/esya.h"

#include "content/Registry.h"
#include "engine/core/GameObject.h"

void esya::Awake() {
    if (allBlend.empty()) {
        for (eng::MeshRenderer* mr : gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true))
            if (mr->mesh && !mr->mesh->blendShapes.empty()) allBlend.emplace_back(mr);
    }
    if (!ok) {
        if (eng::Transform* t = transform().Find("Arrow")) ok = t->gameObject();
    }
    if (eng::GameObject* o = ok.get()) o->SetActive(false);
}

void esya::SetOdaID(int32_t id, bool /*gizle*/) {
    // Hiding until the room is shown arrives with scene culling.
    odaID_ = id;
}

float esya::IlkBlendAgirligi() const {
    if (allBlend.empty()) return -1.0f;
    const eng::MeshRenderer* mr = allBlend.front().get();
    return mr ? mr->GetBlendShapeWeight(0) : -1.0f;
}

void esya::BlendAgirligi(float w) {
    for (const auto& r : allBlend)
        if (eng::MeshRenderer* mr = r.get()) mr->SetBlendShapeWeight(0, w);
}

REGISTER_COMPONENT(esya, [](auto& f) {
    f.Field("esyaID", &esya::esyaID);
    f.Field("allBlend", &esya::allBlend);
    f.Field("ok", &esya::ok);
});
