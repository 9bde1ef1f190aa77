#pragma once
// Stand-in for the tutorial controller until the tutorial lands: the notice lines other features
// write to, and the current step read from "tutorialNo" (-1, no tutorial, when the key is absent; the
// stand-in never starts or advances the tutorial, so it stores nothing). Steps are not shown.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Text;
}

class TutorialKontrol : public eng::Component {
public:
    eng::Ref<eng::Text> bilgi_txt;
    eng::Ref<eng::Text> bilgiKirliOda_txt;
    int32_t currentTutorialNo = -1;

    void Awake() override;
    bool wantsUpdate() const override { return false; }

    // Shows a notice for 6 s. Each call clears after its own 6 s, so an earlier call can clear a newer text.
    void BildirimGoster(const std::string& deger);
    void OdayiTemizleBilgisi(int32_t odaNo);
    void TutorialShow(int32_t indexGorev, bool tumTutorialBitti);
    void OdaninBosalmasiniBekleTutorial(bool deger);
    void TaskPNLGorunmezYap();
    void CurrentTaskShow(bool deger);

    static TutorialKontrol* Bul();

private:
    eng::Routine Temizle(eng::Ref<eng::Text> label);
};
