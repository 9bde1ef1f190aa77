#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "game/state/Records.h"

// The scene object of one room. It shows its record and never changes it; the room's owner
// (DataController) updates the record and hands it over again.
class Oda : public eng::Component {
public:
    int32_t odaID = 0;  // scene data; the index in DataController::allOdaOBJ

    // `ilkYukleme`: the record came from the room file (rebuild saved furniture and rubbish) rather
    // than being freshly created.
    virtual void LoadData(ODA& record, bool ilkYukleme);

    // Whether the room's entry lets anyone walk in (closed while a guest is booked).
    virtual void OdayaGirilsinMi(bool deger);

    ODA* veri() const { return veri_; }
    bool wantsUpdate() const override { return false; }

private:
    // Points into DataController::allOda, which never grows after start-up.
    ODA* veri_ = nullptr;
};
