#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/state/Records.h"

// The item catalog holder; exactly one lives while the game runs.
class AllEsyaKontrol final : public eng::Component {
public:
    // scene data
    eng::PrefabRef copPrefab;  // rubbish object of a dirty room
    std::vector<ESYA> allEsya;
    std::vector<EsyaYerlesimi> allYerlesim;  // same index as allEsya; missing entries are floor items

    static inline eng::Ref<AllEsyaKontrol> instance;

    void Awake() override;
    bool wantsUpdate() const override { return false; }

    // The first entry with this id, or nullptr: an unknown id contributes nothing.
    const ESYA* FindItem(int32_t esyaID) const;
};
