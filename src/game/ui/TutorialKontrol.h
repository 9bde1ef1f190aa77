#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// The tutorial and the task list. The steps themselves arrive with the tutorial; for now the room
// tasks only record that they are done.
class TutorialKontrol : public eng::Component {
public:
    static inline eng::Ref<TutorialKontrol> instance;
    static constexpr const char* kTutorialNo = "tutorialNo";  // -1: finished

    void Awake() override;
    bool wantsUpdate() const override { return false; }

    void TutorialShow(int32_t no, bool kayit);
    void SiradakiTaskShow(int32_t no);
    void Oda3AcGoreviTamamlandi();
    void Oda4AcGoreviTamamlandi();
    void Oda5AcGoreviTamamlandi();
};
