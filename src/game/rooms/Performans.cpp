/*
 * Switches groups of scene objects on and off, and hands a room id to the furniture so that each
 * piece decides whether it is drawn. At start the surroundings come on and the hotel's own group
 * goes off.
 */
#include "game/rooms/Performans.h"

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Prefs.h"
#include "game/rooms/esya.h"

REGISTER_COMPONENT(Performans, [](auto& f) {
    f.Field("allAiOteldeki", &Performans::allAiOteldeki);
    f.Field("cevreHavuz", &Performans::cevreHavuz);
    f.Field("cevreGym", &Performans::cevreGym);
    f.Field("cevreArcade", &Performans::cevreArcade);
    f.Field("cevreBasketball", &Performans::cevreBasketball);
    f.Field("cevreVolleyball", &Performans::cevreVolleyball);
    f.Field("cevreTelefon", &Performans::cevreTelefon);
});

namespace {

void SetAllActive(const std::vector<eng::Ref<eng::GameObject>>& list, bool active) {
    for (const auto& ref : list)
        if (eng::GameObject* go = ref.get()) go->SetActive(active);
}

}  // namespace

void Performans::Awake() {
    // An instance that fails to claim the slot stops here and leaves the groups alone.
    if (!eng::ClaimSingleInstance(instance, this, /*persistent=*/false)) return;
    TumCevrekiBinadakiAiKapat(true);
    TumOtelIciAiAcKapat(false, false);
}

void Performans::TumOtelIciAiAcKapat(bool deger, bool /*odayaGirCikMi: has no effect*/) {
    SetAllActive(allAiOteldeki, deger);
}

void Performans::TumCevrekiBinadakiAiKapat(bool deger) {
    // Only the key's presence counts, not its value, so a stored 0 still shows the group. With
    // deger false the groups go off whatever is saved; cevreTelefon needs no key.
    SetAllActive(cevreHavuz, deger && eng::Prefs::HasKey("pool"));
    SetAllActive(cevreArcade, deger && eng::Prefs::HasKey("arcade"));
    SetAllActive(cevreGym, deger && eng::Prefs::HasKey("gym"));
    SetAllActive(cevreBasketball, deger && eng::Prefs::HasKey("basketball"));
    SetAllActive(cevreVolleyball, deger && eng::Prefs::HasKey("volleyball"));
    SetAllActive(cevreTelefon, deger);
}

void Performans::OdadakiEsyayiGorunurYap(int32_t odaid) {
    for (esya* e : eng::FindObjectsOfType<esya>(/*includeInactive=*/true)) e->EsyayiGorunurkuguKontrolu(odaid);
}
