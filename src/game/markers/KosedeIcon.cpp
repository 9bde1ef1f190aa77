/*
 * Projects a target through the main camera each frame and turns the screen point into a place and
 * a turn for a HUD picture. LateUpdate refreshes the size-dependent fields, passes the point to
 * Hesapla and applies the returned Yer to the RectTransform and the local rotation. Hesapla reads
 * no members, so its result depends on its arguments alone. The view flag remembers which picture
 * is shown, and LateUpdate calls Goster only when that has to change.
 */
#include "game/markers/KosedeIcon.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "content/Registry.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float kSifir = 0.00001f;

// On a 1920x1080 screen with margin 60 the inner rectangle is 1800x960 with diagonal 2040, which
// gives 0.882. A unit direction whose |x| is below that meets the top or bottom border, otherwise
// a side border.
float OranHesapla(glm::vec2 size, float margin) {
    const glm::vec2 ic = size - glm::vec2(2.0f * margin);
    const float boy = glm::length(ic);
    return boy <= kSifir ? 0.0f : ic.x / boy;
}

glm::vec2 Birim(glm::vec2 v) {
    const float boy = glm::length(v);
    return boy <= kSifir ? glm::vec2(0.0f) : v / boy;
}

// Signed angle from r to n in degrees, positive counter-clockwise.
float Aci(glm::vec2 n, glm::vec2 r) {
    const float nl = glm::length(n), rl = glm::length(r);
    if (nl <= kSifir || rl <= kSifir) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    const float a = glm::degrees(std::acos(std::clamp(glm::dot(n, r) / (nl * rl), -1.0f, 1.0f)));
    return n.y * r.x - n.x * r.y >= 0.0f ? a : -a;
}

}  // namespace

KosedeIcon::Yer KosedeIcon::Hesapla(glm::vec3 p, glm::vec2 size, float margin) {
    Yer y;
    const glm::vec2 h = size * 0.5f;
    const glm::vec2 n = Birim(glm::vec2(p) - h);
    glm::vec2 u, r;
    if (p.z > 0.0f) {
        if (p.x > 0.0f && p.x < size.x && p.y > 0.0f && p.y < size.y) {
            y.ekranda = true;
            y.konum = glm::vec2(p);
            return y;
        }
        u = n;
        r = {0.0f, 1.0f};
    } else {
        // Behind the camera the projection is mirrored through the centre.
        u = -n;
        // Aci gets n, not the flipped u: measuring n from straight down gives the same angle as
        // measuring u from straight up.
        r = {0.0f, -1.0f};
    }
    const float m = margin;
    if (u == glm::vec2(0.0f)) {
        // Straight behind (or on the camera's plane) the point has no direction: the arrow at the bottom
        // says "turn round", where the border formula would divide by zero.
        y.konum = {h.x, m};
        y.aci = 180.0f;
        return y;
    }
    const float rate = OranHesapla(size, margin);
    if (std::abs(u.x) < rate) {
        // With 1920x1080, margin 60 and u = (0.6, 0.8) this gives x = 960 + 0.75 * 480 = 1320 and
        // y = 1020.
        y.konum = u.y >= 0.0f ? glm::vec2(h.x + u.x / u.y * (h.y - m), size.y - m)
                              : glm::vec2(h.x - u.x / u.y * (h.y - m), m);
    } else {
        y.konum = u.x >= 0.0f ? glm::vec2(size.x - m, h.y + u.y / u.x * (h.x - m))
                              : glm::vec2(m, h.y - u.y / u.x * (h.x - m));
    }
    y.aci = Aci(n, r);
    return y;
}

void KosedeIcon::Awake() {
    cameraT = eng::Camera::main();
    image = GetComponent<eng::Image>();
    // Matches view's initial false: LateUpdate sets no picture for a target that starts off
    // screen.
    if (eng::Image* img = image.get()) img->sprite = arrow;
    EkranBoyutunuGuncelle();
}

void KosedeIcon::EkranBoyutunuGuncelle() {
    const glm::vec2 ekran(eng::Screen::size());
    if (ekran == screeenSize) return;
    screeenSize = ekran;
    half = ekran * 0.5f;
    rate = OranHesapla(ekran, margin);
}

void KosedeIcon::Goster(bool nokta) {
    view = nokta;
    if (eng::Image* img = image.get()) img->sprite = nokta ? point : arrow;
}

void KosedeIcon::LateUpdate() {
    eng::GameObject* t = target.get();
    if (!t) return;
    if (!cameraT) cameraT = eng::Camera::main();
    eng::Camera* cam = cameraT.get();
    if (!cam) return;
    EkranBoyutunuGuncelle();
    pos = cam->WorldToScreenPoint(t->transform().position());
    normal = Birim(glm::vec2(pos) - half);
    const Yer y = Hesapla(pos, screeenSize, margin);
    // The picture changes only when the target comes on screen or leaves it.
    if (y.ekranda != view) {
        Goster(y.ekranda);
        // The arrow's last turn would otherwise stay on the point picture, since the rotation
        // below is skipped on screen.
        if (y.ekranda) transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    if (auto* rt = GetComponent<eng::RectTransform>()) rt->SetScreenPosition(y.konum);
    if (!y.ekranda)
        transform().SetLocalRotation(glm::angleAxis(glm::radians(y.aci), glm::vec3(0.0f, 0.0f, 1.0f)));
}

REGISTER_COMPONENT(KosedeIcon, [](auto& f) {
    f.Field("arrow", &KosedeIcon::arrow);
    f.Field("point", &KosedeIcon::point);
    f.Field("target", &KosedeIcon::target);
    f.Field("margin", &KosedeIcon::margin);
});
