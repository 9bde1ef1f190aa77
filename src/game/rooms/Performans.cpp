#include "game/rooms/Performans.h"

#include "content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/Prefs.h"

REGISTER_COMPONENT(Performans, [](auto& f) {
    f.Field("allAiOteldeki", &Performans::allAiOteldeki);
    f.Field("cevreHavuz", &Performans::cevreHavuz);
    f.Field("cevreGym", &Performans::cevreGym);
    f.Field("cevreArcade", &Performans::cevreArcade);
    f.Field("cevreTelefon", &Performans::cevreTelefon);
});

namespace {

void SetAllActive(const std::vector<eng::Ref<eng::GameObject>>& list, bool active) {
    for (const auto& ref : list)
        if (eng::GameObject* go = ref.get()) go->SetActive(active);
}

}  // namespace

void Performans::Awake() {
    if (instance && instance.get() != this) {
        gameObject()->scene()->Destroy(gameObject());
        return;
    }
    instance = this;
    TumCevrekiBinadakiAiKapat(true);
    TumOtelIciAiAcKapat(false, false);
}

void Performans::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void Performans::TumOtelIciAiAcKapat(bool deger, bool /*odayaGirCikMi: has no effect*/) {
    SetAllActive(allAiOteldeki, deger);
}

void Performans::TumCevrekiBinadakiAiKapat(bool deger) {
    SetAllActive(cevreHavuz, deger && eng::Prefs::HasKey("pool"));
    SetAllActive(cevreArcade, deger && eng::Prefs::HasKey("arcade"));
    SetAllActive(cevreGym, deger && eng::Prefs::HasKey("gym"));
    SetAllActive(cevreTelefon, deger);
}

void Performans::OdadakiEsyayiGorunurYap(int /*odaid*/) {
    // Furniture shows per room once furniture placement lands; until then all of it stays as built.
}
