/*
 * Moves or turns the player for a script command that names an object. Both verbs first resolve
 * the name to one active object, then find the player, and on failure return with a reason before
 * anything is moved. BoxOf measures the target, GotoObject picks a standing spot from that box,
 * and FacePoint aims the body and camera at its centre.
 */
#include "game/player/ScriptVerbs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectPath.h"
#include "engine/gfx/Mesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/player/KameraKontrol.h"

namespace scriptverbs {

namespace {

constexpr float kStandOff = 1.0f;  // units from the object's centre

eng::GameObject* OnlyObject(const std::string& name, std::string& error) {
    eng::Engine* engine = eng::Engine::TryGet();
    if (!engine) {
        error = "no scene";
        return nullptr;
    }
    const auto found = eng::FindObjectsByPath(engine->scene(), name, false);
    if (found.size() == 1) return found.front();
    // A second search that includes inactive objects tells a switched-off object from a wrong
    // name.
    if (found.empty())
        error = eng::FindObjectsByPath(engine->scene(), name, true).empty() ? "no such object" : "not active";
    else
        error = "ambiguous: " + std::to_string(found.size()) + " objects match";
    return nullptr;
}

eng::GameObject* ThePlayer(std::string& error) {
    eng::GameObject* p = eng::Engine::Get().scene().FindWithTag("Player");
    if (!p) error = "the scene has no player";
    return p;
}

// Drops the vertical part and scales the rest to unit length. An axis pointing almost straight up
// has no usable heading and gives the fallback, which also avoids dividing by nearly zero.
glm::vec3 Flat(const glm::vec3& v, const glm::vec3& fallback) {
    const glm::vec3 f(v.x, 0.0f, v.z);
    const float len = glm::length(f);
    return len > 1e-4f ? f / len : fallback;
}

// Turns the body about the vertical to face `point` and pitches its camera at it.
void FacePoint(eng::GameObject& body, const glm::vec3& point) {
    const glm::vec3 from = body.transform().position();
    // Heading 0 is +Z, so a point due +X gives atan2(1, 0), or 90 degrees.
    const float yaw = glm::degrees(std::atan2(point.x - from.x, point.z - from.z));
    body.transform().SetEulerAngles({0.0f, yaw, 0.0f});
    eng::Camera* cam = body.GetComponentInChildren<eng::Camera>();
    if (!cam) return;
    // Read after the body has turned, since a camera set off from the body's vertical axis moves
    // with it.
    const glm::vec3 eye = cam->transform().position();
    const float flat = glm::length(glm::vec2(point.x - eye.x, point.z - eye.z));
    const float pitch = glm::degrees(std::atan2(eye.y - point.y, flat));  // positive looks down
    if (KameraKontrol* k = cam->gameObject()->GetComponent<KameraKontrol>())
        k->SetPitch(pitch);  // the look goes on from there
    else
        cam->transform().SetLocalEulerAngles({pitch, 0.0f, 0.0f});
}

}  // namespace

ObjectBox BoxOf(eng::GameObject& go) {
    const glm::quat rot = go.transform().rotation();
    const glm::quat inv = glm::inverse(rot);
    const glm::vec3 origin = go.transform().position();
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    bool any = false;
    auto addBox = [&](const eng::Transform& t, const glm::vec3& mn, const glm::vec3& mx) {
        const glm::mat4& m = t.localToWorld();
        // The bits of i choose the corner: 5 is binary 101 and takes max x, min y, max z. All
        // eight are needed because a child's rotation can make any of them the extreme one in the
        // object's frame.
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner(i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z);
            const glm::vec3 local = inv * (glm::vec3(m * glm::vec4(corner, 1.0f)) - origin);
            lo = glm::min(lo, local);
            hi = glm::max(hi, local);
        }
        any = true;
    };
    for (eng::MeshRenderer* r : go.GetComponentsInChildren<eng::MeshRenderer>())
        if (r->mesh) addBox(r->transform(), r->mesh->boundsMin, r->mesh->boundsMax);
    for (eng::BoxCollider* b : go.GetComponentsInChildren<eng::BoxCollider>())
        addBox(b->transform(), b->center() - b->size() * 0.5f, b->center() + b->size() * 0.5f);
    ObjectBox box;
    box.axisX = Flat(rot * glm::vec3(1, 0, 0), {1, 0, 0});
    box.axisZ = Flat(rot * glm::vec3(0, 0, 1), {0, 0, 1});
    // With nothing measured, lo and hi still hold their reversed starting limits, so the sizes
    // must stay 0.
    if (!any) {
        box.centre = origin;
        return box;
    }
    box.centre = origin + rot * ((lo + hi) * 0.5f);
    box.sizeX = hi.x - lo.x;
    box.sizeZ = hi.z - lo.z;
    return box;
}

bool GotoObject(const std::string& name, std::string& error) {
    eng::GameObject* target = OnlyObject(name, error);
    // Looked up only once the target is found, so the first failure's reason is kept and ThePlayer
    // can rely on the engine that OnlyObject has checked.
    eng::GameObject* body = target ? ThePlayer(error) : nullptr;
    if (!body) return false;
    const ObjectBox box = BoxOf(*target);
    // Along the thinnest horizontal axis: in front of a door's or a screen's face.
    const glm::vec3 axis = box.sizeX < box.sizeZ ? box.axisX : box.axisZ;
    const glm::vec3 was = body->transform().position();
    // A door 1 wide in x and 0.1 deep in z gets axisZ, so the candidates lie one unit to either
    // side of its face.
    glm::vec3 a = box.centre + axis * kStandOff, b = box.centre - axis * kStandOff;
    auto flatDist = [&](const glm::vec3& p) { return glm::length(glm::vec2(p.x - was.x, p.z - was.z)); };
    glm::vec3 spot = flatDist(a) <= flatDist(b) ? a : b;

    // Stand on the floor under that spot, on the storey of the object's centre.
    spot.y = was.y;
    // Clears the bit of the body's own layer so the ray can't land on the player. If nothing is
    // hit within 20 units, the old height stays.
    const uint32_t mask = ~(1u << (body->layer() & 31));
    eng::RaycastHit hit;
    const glm::vec3 from(spot.x, box.centre.y + 0.1f, spot.z);
    if (eng::Physics::Raycast(from, {0, -1, 0}, 20.0f, mask, hit, eng::QueryTriggerInteraction::Ignore))
        spot.y = hit.point.y;
    body->transform().SetPosition(spot);
    FacePoint(*body, box.centre);
    eng::Physics::SyncTransforms();
    return true;
}

bool LookAtObject(const std::string& name, std::string& error) {
    eng::GameObject* target = OnlyObject(name, error);
    eng::GameObject* body = target ? ThePlayer(error) : nullptr;
    if (!body) return false;
    FacePoint(*body, BoxOf(*target).centre);
    return true;
}

}  // namespace scriptverbs
