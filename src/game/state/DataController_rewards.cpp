// The furniture the reward panels give.
#include <array>

#include <spdlog/spdlog.h>

#include "game/state/AllEsyaKontrol.h"
#include "game/state/DataController.h"

namespace {

// Values are positions in the catalog's allEsya, not item ids, so reordering the catalog changes
// what a reward gives.
constexpr std::array<int32_t, 7> kOdul1{26, 43, 41, 61, 57, 71, 78};
constexpr std::array<int32_t, 2> kOdul2{0, 41};
constexpr std::array<int32_t, 2> kOdul3{0, 41};  // the ad gift pack

}  // namespace

// The spans view constant arrays and stay valid for the whole run; an unknown number yields an
// empty span, so nothing is given.
std::span<const int32_t> DataController::RewardPositions(int32_t odulNo) {
    switch (odulNo) {
        case 1: return kOdul1;
        case 2: return kOdul2;
        case 3: return kOdul3;
        default: return {};
    }
}

void DataController::OdulEsyaPNLEsyalariAl(int32_t odulNo) {
    const AllEsyaKontrol* katalog = AllEsyaKontrol::instance.get();
    for (int32_t sira : RewardPositions(odulNo)) {
        // A bad position is skipped with a warning and the remaining items are still given.
        if (!katalog || sira < 0 || static_cast<size_t>(sira) >= katalog->allEsya.size()) {
            spdlog::warn("Reward {}: catalog position {} has no item", odulNo, sira);
            continue;
        }
        CantayaEsyaEkle(katalog->allEsya[static_cast<size_t>(sira)].esyaID);
    }
}
