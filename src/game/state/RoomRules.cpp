// Room rules over the item catalog: star value, daily price and the mandatory bed and toilet.
#include <cstdint>

#include "game/services/RemoteConfigManager.h"
#include "game/state/AllEsyaKontrol.h"
#include "game/state/Records.h"
#include "game/state/Saturate.h"

namespace {

const AllEsyaKontrol* Catalog() {
    return AllEsyaKontrol::instance.get();
}

// Whether the first catalog entry of any piece in the room is of the given kind.
bool HoldsItemOfKind(const ODA& oda, ZorunluEsya tur) {
    const AllEsyaKontrol* k = Catalog();
    if (!k) return false;
    for (int32_t id : oda.allEsyaID) {
        const ESYA* e = k->FindItem(id);
        if (e && e->zorunluEsyaTuru == tur) return true;
    }
    return false;
}

}  // namespace

int32_t ODA::GetOdaYildizDegeri() const {
    const AllEsyaKontrol* k = Catalog();
    if (allEsyaID.empty() || !k) return 0;
    int64_t toplam = 0;
    for (int32_t id : allEsyaID)
        if (const ESYA* e = k->FindItem(id)) toplam += e->yildizDegeri;
    return SaturateToInt32(toplam);
}

int32_t ODA::GunlukOdaKiralamaBedeli() const {
    const RemoteConfigManager* rc = RemoteConfigManager::instance.get();
    const int32_t bolen = rc ? rc->RentDivisor() : RemoteConfigManager::kDefaultRentDivisor;
    const int32_t a = GetOdaYildizDegeri() / bolen;
    return SaturateToInt32(static_cast<int64_t>(income) * (static_cast<int64_t>(odaDegeri) + a));
}

int32_t ODA::KiralamaBedeli(int32_t toplamKalinacakGun) const {
    return SaturateToInt32(static_cast<int64_t>(toplamKalinacakGun) * GunlukOdaKiralamaBedeli());
}

bool ODA::OdadaTumZorunluEsyalarVarMi() const {
    const AllEsyaKontrol* k = Catalog();
    if (!k) return false;
    bool yatak = false, klozet = false;
    // Every catalog entry with the id counts here, not only the first.
    for (int32_t id : allEsyaID) {
        for (const ESYA& e : k->allEsya) {
            if (e.esyaID != id) continue;
            yatak |= e.zorunluEsyaTuru == ZorunluEsya::yatak;
            klozet |= e.zorunluEsyaTuru == ZorunluEsya::klozet;
        }
    }
    return yatak && klozet;
}

bool ODA::OdadayatakVarMi() const {
    return HoldsItemOfKind(*this, ZorunluEsya::yatak);
}

bool ODA::OdadaKlozetVarMi() const {
    return HoldsItemOfKind(*this, ZorunluEsya::klozet);
}
