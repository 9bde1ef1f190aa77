#pragma once
// The tutorial and the task list. The steps themselves arrive with the tutorial; for now the room
// tasks only record that they are done, and the notice lines other features write to work. The
// current step is read from "tutorialNo" (-1, no tutorial, when the key is absent: nothing here starts
// or advances the tutorial, so nothing is stored).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace eng {
class Text;
}

class TutorialKontrol : public eng::Component {
public:
    static inline eng::Ref<TutorialKontrol> instance;
    static constexpr const char* kTutorialNo = "tutorialNo";  // -1: finished

    eng::Ref<eng::Text> bilgi_txt;
    eng::Ref<eng::Text> bilgiKirliOda_txt;
    int32_t currentTutorialNo = -1;

    void Awake() override;
    bool wantsUpdate() const override { return false; }

    void TutorialShow(int32_t no, bool kayit);
    void SiradakiTaskShow(int32_t no);
    void Oda2EsyaGoreviTamamlandi() {}  // the furnishing task arrives with the task list
    void Oda3AcGoreviTamamlandi();
    void Oda4AcGoreviTamamlandi();
    void Oda5AcGoreviTamamlandi();

    // Shows a notice for 6 s. Each call clears after its own 6 s, so an earlier call can clear a newer text.
    void BildirimGoster(const std::string& deger);
    void OdayiTemizleBilgisi(int32_t odaNo);
    void OdaninBosalmasiniBekleTutorial(bool deger);
    void TaskPNLGorunmezYap();
    void CurrentTaskShow(bool deger);

    static TutorialKontrol* Bul();

private:
    eng::Routine Temizle(eng::Ref<eng::Text> label);
};
