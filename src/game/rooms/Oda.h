#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/gfx/Mesh.h"
#include "engine/physics/Collider.h"
#include "engine/routine/Routine.h"
#include "game/state/Records.h"

class esya;

// The scene object of one room. It shows its record and never changes it; the room's owner
// (DataController) updates the record and hands it over again.
class Oda : public eng::Component {
public:
    int32_t odaID = 0;  // the index in DataController::allOdaOBJ; overwritten from the record

    // scene data
    eng::Ref<eng::Collider> odaSalonCollider;  // solid: keeps the player out; trigger: lets them in
    eng::Ref<eng::GameObject> copSpawnPos;
    eng::Ref<eng::GameObject> odaDoluYazisi;
    eng::Ref<eng::GameObject> odaTemizleYazisi;
    eng::Ref<eng::GameObject> tahtalar;
    std::vector<eng::Ref<eng::MeshRenderer>> allPerde;  // blend shape 0: 100 open, 0 closed
    std::vector<eng::Ref<eng::GameObject>> allPerdeOk;

    static constexpr float kAdim = 4.0f;         // weight change per step of the curtain and bed routines
    static constexpr float kAdimSuresi = 0.01f;  // seconds per step

    // `oyunAcilisiMi`: game start; the saved furniture and rubbish are built as well.
    virtual void LoadData(ODA& veri, bool oyunAcilisiMi);

    void OdayaYatakEkle(esya* esy);
    void YatagiKirlet();
    void YatagiDuzelt();
    void PerdeyiAcKapat(bool durum);
    void OdayaGirilsinMi(bool durum);
    void CopEkle(eng::GameObject* copObj);
    // The cleaner's clean-up: rubbish gone, beds made, curtains opened.
    void TumCopleriTemizle();

    // The entry trigger (an OdaGirisi on a child) reports a collider that entered.
    void GirisTetiklendi(eng::Collider& other);

    // Where guests and the cleaner walk to: the point just inside the door ("GuestPoint"), or the room
    // object itself when it has none (its origin lies in the front wall, off the walkable floor).
    eng::GameObject* GuestPoint() const;

    ODA* veri() const { return gelenVeri; }
    const std::vector<eng::Ref<eng::GameObject>>& copler() const { return allOdadakiCopler; }
    const std::vector<eng::Ref<esya>>& yataklar() const { return yatakListesi; }
    bool wantsUpdate() const override { return false; }

private:
    void ObjeleriYerlestir(const ODA& veri);
    eng::Routine YatakDuzeltRutini();
    eng::Routine PerdeRutini(bool ac);
    // The record as DataController holds it, or the one handed over.
    const ODA* KontrolcudekiKayit() const;

    // Points into DataController::allOda, which never grows after start-up.
    ODA* gelenVeri = nullptr;
    std::vector<eng::Ref<eng::GameObject>> allOdadakiCopler;
    std::vector<eng::Ref<esya>> yatakListesi;
};

// On the room's entry trigger: hands what enters to the room above it.
class OdaGirisi : public eng::Component {
public:
    eng::Ref<Oda> oda;  // default: the Oda on a parent
    void Awake() override;
    void OnTriggerEnter(eng::Collider& other) override;
    bool wantsUpdate() const override { return false; }
};
