// Furniture in room records: storing a placed piece and taking one back.
#include <limits>

#include <glm/gtx/norm.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "game/guests/PC_Kontrol.h"
#include "game/rooms/OdaBilgisiPNL.h"
#include "game/state/DataController.h"
#include "game/ui/TutorialKontrol.h"

// Expects the record to be complete already, as it is saved first and then shown. The searches
// include inactive objects, so a closed panel is refreshed as well.
void DataController::EsyaDegisti(ODA& r) {
    OdaKaydet(r);
    if (OdaBilgisiPNL* p = eng::FindObjectOfType<OdaBilgisiPNL>(/*includeInactive=*/true)) p->OdaBilgileriniGuncelle(r);
    if (PC_Kontrol* pc = eng::FindObjectOfType<PC_Kontrol>(/*includeInactive=*/true)) pc->DegerleriAta(r);
}

void DataController::OdayaEsyaEkle(int32_t esyaID, eng::Transform& esya) {
    if (!islemdekiOda) return;
    ODA& r = *islemdekiOda;
    // The four lists are parallel: index i describes one piece in each of them. An entry must be
    // added to all of them, or later pieces would pair with the wrong position or rotation.
    r.allEsyaID.push_back(esyaID);
    r.allEsyaOrderID.push_back(-1);
    r.allEsyaPosition.push_back(esya.position());
    r.allEsyaRotation.push_back(esya.rotation());
    EsyaDegisti(r);
    // Ids start at 0, so id 1 is the second room.
    if (r.odaID == 1)
        if (TutorialKontrol* t = TutorialKontrol::instance.get()) t->Oda2EsyaGoreviTamamlandi();
}

void DataController::OdadanEsyayiKaldir(int32_t esyaID) {
    if (!islemdekiOda) return;
    ODA& r = *islemdekiOda;
    // Removes the first stored match only, even when the room holds several pieces with this id.
    for (size_t i = 0; i < r.allEsyaID.size(); ++i)
        if (r.allEsyaID[i] == esyaID) {
            EsyaKaydiniSil(r, i);
            return;
        }
}

void DataController::EsyaKaydiniSil(ODA& r, size_t i) {
    const auto at = [i](auto& v) {
        // Each list is checked on its own, because a list shorter than allEsyaID may have no entry
        // at i and erasing there would be undefined.
        if (i < v.size()) v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
    };
    at(r.allEsyaID);
    at(r.allEsyaOrderID);
    at(r.allEsyaPosition);
    at(r.allEsyaRotation);
    EsyaDegisti(r);
}

bool DataController::OdadanEsyayiKaldir(int32_t odaID, int32_t esyaID, const glm::vec3& konum) {
    if (odaID < 0 || static_cast<size_t>(odaID) >= allOda.size()) return false;
    ODA& r = allOda[odaID];
    // The list size stands for "nothing found", as no valid index can equal it.
    size_t enYakin = r.allEsyaID.size();
    float enKisa = std::numeric_limits<float>::max();
    for (size_t i = 0; i < r.allEsyaID.size(); ++i) {
        if (r.allEsyaID[i] != esyaID) continue;
        // An entry without a stored position is measured from the origin.
        const glm::vec3 p = i < r.allEsyaPosition.size() ? r.allEsyaPosition[i] : glm::vec3(0.0f);
        const float d = glm::distance2(p, konum);
        // Squared distances order the same way as real ones. For pieces at x = 0 and x = 4 and a
        // tap at x = 3, the values are 9 and 1, so the second is taken; on a tie the earlier entry
        // stays.
        if (d < enKisa) {
            enKisa = d;
            enYakin = i;
        }
    }
    if (enYakin == r.allEsyaID.size()) return false;
    EsyaKaydiniSil(r, enYakin);
    return true;
}

void DataController::GeriAlBTNOlaylari(int32_t esyaID) {
    OdadanEsyayiKaldir(esyaID);
    CantayaEsyaEkle(esyaID);
}

bool DataController::GeriAlBTNOlaylari(int32_t odaID, int32_t esyaID, const glm::vec3& konum) {
    // Only a piece some room gives up goes into the bag.
    if (!OdadanEsyayiKaldir(odaID, esyaID, konum)) {
        spdlog::warn("Item {} taken back has no entry in room {}; not added to the bag", esyaID, odaID + 1);
        return false;
    }
    CantayaEsyaEkle(esyaID);
    return true;
}
