// The save-file decoder: any bytes either fail with a message or give records that write out and read
// back identically, and whose repair leaves them consistent for good.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/state/SaveFormat.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool Consistent(const ODA& o) {
    const size_t n = o.allEsyaID.size();
    const int states = o.odaKilitli + o.odaBos + o.odaDolu + o.odaKirli;
    return o.allEsyaPosition.size() == n && o.allEsyaRotation.size() == n && o.allEsyaOrderID.size() == n &&
           states == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto oda = DecodeOda(text, &error)) {
        const std::string once = EncodeOda(*oda);
        auto again = DecodeOda(once);
        Check(again.has_value());
        Check(EncodeOda(*again) == once);
        RepairOda(*oda);
        Check(Consistent(*oda));
        Check(RepairOda(*oda).empty());
    } else {
        Check(!error.empty());
    }
    error.clear();
    if (auto player = DecodePlayer(text, &error)) {
        const std::string once = EncodePlayer(*player);
        auto again = DecodePlayer(once);
        Check(again.has_value());
        Check(EncodePlayer(*again) == once);
        RepairPlayer(*player);
        Check(player->coin >= 0 && player->energi >= 0);
        Check(RepairPlayer(*player).empty());
    } else {
        Check(!error.empty());
    }
    return 0;
}
