#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/gfx/Mesh.h"
#include "game/state/Records.h"

namespace eng {
class Collider;
}

// A piece of furniture: a placement candidate that follows the view centre across surfaces of its
// kind, or a placed piece of a room. A bed is one whose `allBlend` is not empty: blend shape 0 at 100
// shows it unmade, at 0 made; its arrow `ok` shows while it waits to be made.
class esya : public eng::Component {
public:
    static constexpr const char* kAdayAdi = "islemdekiEsya";
    static constexpr const char* kYerlesikAdi = "esya";
    static constexpr const char* kTween = "yerles";
    static constexpr float kTakipSuresi = 0.1f;
    static constexpr float kSeffaflik = 0.2f;
    // Placement surfaces: layers 3, 7, 19 and 22.
    static constexpr uint32_t kYuzeyKatmanlari = (1u << 3) | (1u << 7) | (1u << 19) | (1u << 22);

    int32_t esyaID = 0;
    int32_t yildizDegeri = 0;
    EsyaYeri esyaYeri = EsyaYeri::zemin;
    EsyaUstuYeri esyaUstuYeriMi = EsyaUstuYeri::hayir;
    eng::Material YesilMat{"placing", glm::vec4(0, 1, 0, kSeffaflik), true, true};
    std::vector<eng::Ref<eng::MeshRenderer>> allyatakMesh;
    std::vector<eng::Ref<eng::MeshRenderer>> allBlend;
    eng::Ref<eng::GameObject> canvasOk;
    eng::Ref<eng::GameObject> ok;

    // Item prefabs need not name their parts: meshes with blend shapes are the bedding, a child
    // named "Arrow" the arrow, one named "PlaceArrow" the placement arrow.
    void Awake() override;
    void Update() override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

    // Turns a freshly created piece into the placement candidate.
    void SetTransparency();
    void EsyayiYerlestir();
    bool isYeniEklendi() const { return yeniEklendi_; }
    bool YerlestirilebilirMi() const { return yerlestirilebilir_; }
    const std::string& yerlesilecekTag() const { return yerlesilecekTag_; }

    int32_t GetEsyaID() const { return esyaID; }
    void SetID(int32_t id) { esyaID = id; }
    int32_t GetYildizDegeri() const { return yildizDegeri; }
    void SetYildizDegeri(int32_t v) { yildizDegeri = v; }

    int32_t odaID() const { return odaID_; }
    // Records the room; at game start the meshes hide until the room is shown.
    void SetOdaID(int32_t id, bool oyunAcilisiMi);
    void EsyayiGorunurkuguKontrolu(int32_t odaid);
    void OkGorunurlugu(bool deger);

    // Blend shape 0 of the first bedding mesh; -1 when this is no bed.
    float IlkBlendAgirligi() const;
    void BlendAgirligi(float w);

    // Placement rules.
    static std::string HedefTag(EsyaYeri yer, EsyaUstuYeri ustu);
    // The candidate follows a hit on `hit` when looking for `hedef` (walls are handled apart).
    static bool TakipEder(std::string_view hedef, std::string_view hit);
    static bool EngellerMi(std::string_view hedef, std::string_view tag);

private:
    void EsyaGorunurlugu(bool deger);
    void RenkDegistir(const glm::vec4& renk);
    void CanvasOkGoster(bool deger);
    void KayitEt();
    std::vector<eng::MeshRenderer*> Renklenenler();

    int32_t odaID_ = -1;
    bool yeniEklendi_ = false;
    bool yerlestirilebilir_ = true;
    std::string yerlesilecekTag_;
    // The tinted meshes and their own materials, while a candidate.
    std::vector<std::pair<eng::Ref<eng::MeshRenderer>, eng::Material>> orijinaller;
};
