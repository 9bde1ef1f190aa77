/*
 * Takes a piece of furniture from candidate to placed piece. SetTransparency tints it and fixes
 * the surface tag it needs, Update moves it to where the view centre meets such a surface, and the
 * trigger callbacks decide whether it may stay there. EsyayiYerlestir then restores the materials
 * and enters the piece in the room's record. yeniEklendi_ gates the per-frame and trigger work, so
 * a placed piece ignores both. Visibility is separate and depends on comparing room ids.
 */
#include "game/rooms/esya.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "content/Registry.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "game/player/KameraKontrol.h"
#include "game/rooms/Oda.h"
#include "game/rooms/cop.h"
#include "game/state/DataController.h"
#include "game/ui/UIKontrol.h"

namespace {

constexpr glm::vec4 kYesil(0, 1, 0, 1);
constexpr glm::vec4 kKirmizi(1, 0, 0, 1);

}  // namespace

void esya::Awake() {
    // Fields already filled from scene data are kept; the search only fills empty ones. Finding a
    // blend-shape mesh here is what makes the piece count as a bed.
    if (allBlend.empty()) {
        for (eng::MeshRenderer* mr : gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true))
            if (mr->mesh && !mr->mesh->blendShapes.empty()) allBlend.emplace_back(mr);
    }
    if (!ok)
        if (eng::Transform* t = transform().Find("Arrow")) ok = t->gameObject();
    if (!canvasOk)
        if (eng::Transform* t = transform().Find("PlaceArrow")) canvasOk = t->gameObject();
    OkGorunurlugu(false);
    CanvasOkGoster(false);
}

// ---- Rules --------------------------------------------------------------------------------------

std::string esya::HedefTag(EsyaYeri yer, EsyaUstuYeri ustu) {
    // ustu matters for zemin alone: zemin with evet gives "ustesyazemin", while duvar with evet
    // still gives "duvar".
    switch (yer) {
        case EsyaYeri::zemin: return ustu == EsyaUstuYeri::evet ? "ustesyazemin" : "zemin";
        case EsyaYeri::duvar: return "duvar";
        case EsyaYeri::tavan: return "tavan";
        case EsyaYeri::zeminwc: return "zeminwc";
    }
    return "zemin";
}

bool esya::TakipEder(std::string_view hedef, std::string_view hit) {
    if (hit == hedef) return true;
    // A floor piece follows both kinds of floor, even the wrong one, so it does not stick at the
    // boundary. A "zeminwc" piece over "zemin" therefore moves along, and EngellerMi marks it as
    // blocked there.
    const bool zemin = hit == "zemin" || hit == "zeminwc";
    return zemin && (hedef == "zemin" || hedef == "zeminwc" || hedef == "ustesyazemin");
}

bool esya::EngellerMi(std::string_view hedef, std::string_view tag) {
    if (hedef == "tavan") return false;
    if (tag == "esya" || tag == "copKovasi") return true;
    // This must come before the wall test below, or a wall piece would be blocked by the very wall
    // it hangs on. Furniture and bins, tested above, still block it.
    if (hedef == "duvar") return false;
    if (tag == "duvar") return true;
    if (hedef == "zeminwc") return tag == "zemin";
    return tag == "zeminwc";  // zemin, ustesyazemin
}

// ---- Placing ------------------------------------------------------------------------------------

std::vector<eng::MeshRenderer*> esya::Renklenenler() {
    std::vector<eng::MeshRenderer*> out;
    for (const auto& [r, mat] : orijinaller)
        if (r) out.push_back(r.get());
    return out;
}

void esya::SetTransparency() {
    DataController* dc = DataController::instance.get();
    if (dc && dc->islemdekiOda) odaID_ = dc->islemdekiOda->odaID;
    // Every visible mesh of the piece (a bed's frame and bedding alike) turns see-through and keeps its
    // own material, which placing gives back to it.
    orijinaller.clear();
    std::vector<eng::MeshRenderer*> meshler;
    for (const auto& r : allyatakMesh)
        if (r) meshler.push_back(r.get());
    for (const auto& r : allBlend)
        if (r) meshler.push_back(r.get());
    // Adds only meshes not gathered yet: one handled twice would have the green material saved as
    // its own and would stay green after placing. Parts tagged "ustesyazemin" keep their look.
    for (eng::MeshRenderer* mr : gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true))
        if (std::find(meshler.begin(), meshler.end(), mr) == meshler.end() && mr->gameObject()->tag != "ustesyazemin")
            meshler.push_back(mr);
    for (eng::MeshRenderer* mr : meshler) {
        orijinaller.emplace_back(eng::Ref<eng::MeshRenderer>(mr), mr->material);
        mr->material = YesilMat;
    }
    RenkDegistir(kYesil);
    // As a trigger the box reports overlaps without pushing anything, and the kinematic body keeps
    // forces from moving the piece. EsyayiYerlestir makes the box solid again.
    if (eng::BoxCollider* bc = gameObject()->GetComponent<eng::BoxCollider>()) bc->SetTrigger(true);
    if (!gameObject()->GetComponent<eng::Rigidbody>()) gameObject()->AddComponent<eng::Rigidbody>()->isKinematic = true;

    yerlesilecekTag_ = HedefTag(esyaYeri, esyaUstuYeriMi);
    // The view tilts towards the surface: 45 for floors, 0 for walls, -45 for ceilings. Only floor
    // pieces get the rotate button; a wall piece takes its rotation from the wall.
    float pitch = 45.0f;
    bool donmeButonu = true;
    if (esyaYeri == EsyaYeri::duvar) {
        pitch = 0.0f;
        donmeButonu = false;
    } else if (esyaYeri == EsyaYeri::tavan) {
        pitch = -45.0f;
        donmeButonu = false;
    }
    if (KameraKontrol* k = eng::FindObjectOfType<KameraKontrol>()) k->KameraninXAcisiniDegistir(pitch);
    if (UIKontrol* ui = eng::FindObjectOfType<UIKontrol>(true)) {
        if (esyaYeri == EsyaYeri::zeminwc) ui->TuvaleteYerlestirInfoGoster();
        ui->YerlestirBTNGoster(donmeButonu);
    }
    // The piece waits at this point until the ray first meets a suitable surface.
    if (eng::GameObject* p = eng::Find("tavanEsyaPoint")) transform().SetPosition(p->transform().position());
    gameObject()->name = kAdayAdi;
    yeniEklendi_ = true;
    yerlestirilebilir_ = true;
}

void esya::Update() {
    if (!yeniEklendi_) return;
    CanvasOkGoster(true);
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const glm::vec2 merkez(static_cast<float>(eng::Screen::width() / 2), static_cast<float>(eng::Screen::height() / 2));
    eng::RaycastHit hit;
    // Ignoring triggers keeps the candidate's own box, a trigger for now, from stopping the ray.
    if (!eng::Physics::Raycast(cam->ScreenPointToRay(merkez), eng::Physics::kInfinity, kYuzeyKatmanlari, hit,
                               eng::QueryTriggerInteraction::Ignore))
        return;
    const std::string& h = hit.tag();
    if (h == yerlesilecekTag_ && yerlesilecekTag_ == "duvar") {
        const duvar* d = hit.gameObject ? hit.gameObject->GetComponent<duvar>() : nullptr;
        // A wall without a duvar component gives no angle, so the piece stays where it was.
        if (!d) return;
        transform().SetRotation(glm::quat(glm::radians(d->EsyaYerlesmeAcisi)));
    } else if (!TakipEder(yerlesilecekTag_, h)) {
        return;
    }
    // Each frame's move replaces the last; otherwise moves towards older hit points would pull
    // against the new one.
    eng::Tweens::Kill(kTween);
    eng::DOMove(transform(), hit.point, kTakipSuresi).SetId(kTween);
}

void esya::OnTriggerStay(eng::Collider& other) {
    if (!yeniEklendi_ || !EngellerMi(yerlesilecekTag_, other.gameObject()->tag)) return;
    // The tint changes only on the first blocked call. Since this callback repeats while an
    // overlap lasts, it also turns the piece red again when OnTriggerExit cleared it for one
    // blocker while another still touches.
    if (yerlestirilebilir_) RenkDegistir(kKirmizi);
    yerlestirilebilir_ = false;
}

void esya::OnTriggerExit(eng::Collider& other) {
    if (!yeniEklendi_ || !EngellerMi(yerlesilecekTag_, other.gameObject()->tag)) return;
    yerlestirilebilir_ = true;
    RenkDegistir(kYesil);
}

void esya::RenkDegistir(const glm::vec4& renk) {
    // The alpha of renk is dropped, so the candidate keeps the same transparency in either colour.
    for (eng::MeshRenderer* mr : Renklenenler()) mr->material.color = glm::vec4(glm::vec3(renk), kSeffaflik);
}

void esya::EsyayiYerlestir() {
    DataController* dc = DataController::instance.get();
    if (dc) dc->CantadanEsyaAzalt(esyaID);
    for (const auto& [r, mat] : orijinaller)
        if (r) r->material = mat;
    // With the list empty, RenkDegistir has nothing left to tint, so the restored materials stay
    // as they are.
    orijinaller.clear();
    // Only a bed has entries in allBlend. It is handed to the scene object of the room in hand,
    // and an id outside allOdaOBJ skips this.
    if (!allBlend.empty() && dc && dc->islemdekiOda) {
        const int32_t id = dc->islemdekiOda->odaID;
        if (id >= 0 && static_cast<size_t>(id) < dc->allOdaOBJ.size())
            if (Oda* o = dc->allOdaOBJ[id].get()) o->OdayaYatakEkle(this);
    }
    yeniEklendi_ = false;
    // A follow move still running would carry the piece away from the spot recorded by KayitEt
    // below. Detaching it from its parent first makes its local and world positions the same.
    eng::Tweens::Kill(kTween);
    transform().SetParent(nullptr);
    if (eng::BoxCollider* bc = gameObject()->GetComponent<eng::BoxCollider>()) bc->SetTrigger(false);
    KayitEt();
    if (dc) dc->YildizGuncelDegeriKaydet();
    CanvasOkGoster(false);
}

void esya::KayitEt() {
    gameObject()->name = kYerlesikAdi;
    gameObject()->tag = "esya";
    if (DataController* dc = DataController::instance.get()) dc->OdayaEsyaEkle(esyaID, transform());
}

// ---- Visibility ---------------------------------------------------------------------------------

void esya::SetOdaID(int32_t id, bool oyunAcilisiMi) {
    odaID_ = id;
    if (oyunAcilisiMi) EsyaGorunurlugu(false);
}

void esya::EsyayiGorunurkuguKontrolu(int32_t odaid) {
    // A piece that was never given a room has id -1, so it matches no real room and is hidden.
    EsyaGorunurlugu(odaid == odaID_);
}

void esya::EsyaGorunurlugu(bool deger) {
    // Only the renderers are switched, so the colliders of a hidden piece keep working.
    for (eng::MeshRenderer* mr : gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true))
        if (mr->gameObject()->tag != "ustesyazemin") mr->SetEnabled(deger);
}

void esya::CanvasOkGoster(bool deger) {
    // Update asks for this every frame, so SetActive is called only on a real change.
    if (eng::GameObject* o = canvasOk.get(); o && o->activeSelf() != deger) o->SetActive(deger);
}

void esya::OkGorunurlugu(bool deger) {
    if (eng::GameObject* o = ok.get()) o->SetActive(deger);
}

float esya::IlkBlendAgirligi() const {
    // -1 lies outside the 0 to 100 weight range, so callers can tell "no bed" from a made bed at
    // 0. A first mesh that no longer exists gives -1 too.
    if (allBlend.empty()) return -1.0f;
    const eng::MeshRenderer* mr = allBlend.front().get();
    return mr ? mr->GetBlendShapeWeight(0) : -1.0f;
}

void esya::BlendAgirligi(float w) {
    // Every bedding mesh gets the same weight, which is why reading the first one is enough.
    for (const auto& r : allBlend)
        if (eng::MeshRenderer* mr = r.get()) mr->SetBlendShapeWeight(0, w);
}

REGISTER_COMPONENT(esya, [](auto& f) {
    f.Field("esyaID", &esya::esyaID);
    f.Field("esyaYeri", &esya::esyaYeri);
    f.Field("esyaUstuYeriMi", &esya::esyaUstuYeriMi);
    f.Field("allyatakMesh", &esya::allyatakMesh);
    f.Field("allBlend", &esya::allBlend);
    f.Field("canvasOk", &esya::canvasOk);
    f.Field("ok", &esya::ok);
});
