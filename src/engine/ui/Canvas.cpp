#include "engine/ui/Canvas.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/UISystem.h"

namespace eng {
namespace {

EnabledList<Canvas>& Canvases() {
    static EnabledList<Canvas> list;
    return list;
}

}  // namespace

float Canvas::ScaleFactorFor(glm::vec2 ref, float match, glm::ivec2 screen) {
    if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    match = std::clamp(match, 0.0f, 1.0f);
    // Blending on a log scale keeps a screen twice as wide and half as tall at scale 1 for match 0.5.
    float logW = std::log2(screen.x / ref.x);
    float logH = std::log2(screen.y / ref.y);
    return std::exp2(logW + (logH - logW) * match);
}

float Canvas::scaleFactor() const {
    return worldSpace() ? 1.0f : ScaleFactor(UISystem::ScreenSize());
}

glm::vec2 Canvas::canvasSize() const {
    return worldSpace() ? worldSize : glm::vec2(UISystem::ScreenSize()) / scaleFactor();
}

glm::mat4 Canvas::CanvasToWorld() const {
    glm::mat4 place = transform().localToWorld();
    if (billboard)
        if (const Camera* cam = Camera::main()) {
            const glm::vec3 s = transform().lossyScale();
            place = glm::translate(glm::mat4(1.0f), transform().position()) *
                    glm::mat4_cast(cam->transform().rotation()) * glm::scale(glm::mat4(1.0f), s);
        }
    return place * glm::scale(glm::mat4(1.0f), glm::vec3(unitSize, unitSize, 1.0f)) *
           glm::translate(glm::mat4(1.0f), glm::vec3(-worldSize * 0.5f, 0.0f));
}

std::optional<glm::vec2> Canvas::CanvasToScreen(glm::vec2 p) const {
    if (!worldSpace()) return p * scaleFactor();
    const Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    const glm::vec3 world = glm::vec3(CanvasToWorld() * glm::vec4(p, 0.0f, 1.0f));
    const glm::vec3 s = cam->WorldToScreenPoint(world);
    if (s.z <= cam->nearClip) return std::nullopt;
    // The camera reports the screen it projects to; the UI may lay out for an overridden size.
    return glm::vec2(s) * glm::vec2(UISystem::ScreenSize()) /
           glm::vec2(glm::max(Camera::screenSize(), glm::ivec2(1)));
}

std::optional<Canvas::PlaneHit> Canvas::ScreenToCanvas(glm::vec2 pixels) const {
    const Camera* cam = Camera::main();
    if (!worldSpace() || !cam || unitSize <= 0.0f) return std::nullopt;
    const glm::mat4 toWorld = CanvasToWorld();
    if (std::abs(glm::determinant(toWorld)) < 1e-20f) return std::nullopt;
    const glm::vec2 camPixels =
        pixels * glm::vec2(Camera::screenSize()) / glm::vec2(glm::max(UISystem::ScreenSize(), glm::ivec2(1)));
    const Ray ray = cam->ScreenPointToRay(camPixels);
    const glm::mat4 toLocal = glm::inverse(toWorld);
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    if (std::abs(d.z) < 1e-9f) return std::nullopt;
    const float t = -o.z / d.z;  // the affine map keeps the ray's parameter, so t is in metres
    if (t <= 0.0f) return std::nullopt;
    return PlaneHit{glm::vec2(o + d * t), t};
}

std::vector<Canvas*> Canvas::Enabled() {
    return Canvases().Live();
}

void Canvas::OnEnable() {
    Canvases().Add(this);
    // A canvas needs the system that routes its touches, even if no code asked for it.
    if (Engine* e = Engine::TryGet()) e->GetSystem<UISystem>();
}

void Canvas::OnDisable() {
    Canvases().Remove(this);
}

}  // namespace eng
