#include "engine/ui/Canvas.h"

#include <cmath>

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

float Canvas::scaleFactor() const { return ScaleFactor(UISystem::ScreenSize()); }

glm::vec2 Canvas::canvasSize() const { return glm::vec2(UISystem::ScreenSize()) / scaleFactor(); }

std::vector<Canvas*> Canvas::Enabled() { return Canvases().Live(); }

void Canvas::OnEnable() {
    Canvases().Add(this);
    // A canvas needs the system that routes its touches, even if no code asked for it.
    if (Engine* e = Engine::TryGet()) e->GetSystem<UISystem>();
}

void Canvas::OnDisable() { Canvases().Remove(this); }

}  // namespace eng
