#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

// Bottle crates and the bar cabinet. Their bottles and slots arrive with the bar feature; these
// carry what targeting asks of them.
class Kasa : public eng::Component {
public:
    int32_t siseID = 0;
    int32_t siseSayisi = 0;
    bool KasaBosMu() const { return siseSayisi <= 0; }
    void SiseFirlat() {}
    bool wantsUpdate() const override { return false; }
};

class BarKontrol : public eng::Component {
public:
    bool GetBarBosMu(const std::string&) const { return false; }
    bool wantsUpdate() const override { return false; }
};

class Dolap : public eng::Component {
public:
    void DolabiAc() {}
    void DolabiKapat() {}
    bool wantsUpdate() const override { return false; }
};
