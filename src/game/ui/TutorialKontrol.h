#pragma once
// The tutorial and the task list. Steps are numbered from 0 and only move forward; the other parts of
// the game report progress with TutorialShow(k) when the player did what step k - 1 asked. Once the
// tutorial has ended (-1) one current task is shown, and SiradakiTaskShow(n) completes task n.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

// A group of scene objects shown and hidden together: one tutorial step or one task.
struct Gorev {
    std::vector<eng::Ref<eng::GameObject>> allGorevParcalari;  // entries may be empty

    // Parts carrying a PanelHareketi pop in; the others are switched on.
    void Goster() const;
    void Gizle() const;
};

// Pop-in and pop-out of a panel.
class PanelHareketi final : public eng::Component {
public:
    glm::vec3 defaultScale{1.0f};

    bool wantsUpdate() const override { return false; }
    void PaneliAc();
    // Shrinks the panel to nothing; it stays active.
    void PaneliKapatBTN();

private:
    std::string TweenId() const;
};

// The checklist of goals; a tick once shown stays for the rest of the run.
class TaskPNL final : public eng::Component {
public:
    static constexpr int kTickCount = 19;
    eng::Ref<eng::Animator> anim;  // states "taskPanelAc" and "taskPanelkapat"
    std::vector<eng::Ref<eng::GameObject>> allGorevIkonlar;

    static constexpr float kKapanmaSuresi = 0.3f;  // "taskPanelkapat" runs 0.25 s

    void Awake() override;
    bool wantsUpdate() const override { return false; }
    void PanelAcBTN();
    void PanelKapatBTN();
    void GorevTamamlamaTikKontrolu();
    // Which goals are reached now, by tick.
    static std::vector<bool> UlasilanHedefler();

private:
    eng::Routine Kapandi();
    eng::RoutineHandle kapatFunc_;
};

class TutorialKontrol : public eng::Component {
public:
    static inline eng::Ref<TutorialKontrol> instance;
    static constexpr const char* kTutorialNo = "tutorialNo";  // -1: finished
    static constexpr const char* kCurrentTaskNo = "currentTaskNo";
    static constexpr const char* kNextTuto = "nextTuto";
    static constexpr const char* kOdulEsya = "odulEsya";
    static constexpr float kBildirimSuresi = 6.0f;
    static constexpr int32_t kOtelFiyati = 650000;

    std::vector<Gorev> allGorevler;  // the steps, index = step number
    std::vector<Gorev> allTask;      // the tasks, index = task number
    Gorev odayaEsyaEkleTask;         // "oda2esya": furnish the room with odaID 1
    Gorev oda3acTask;                // "oda3ac"
    Gorev oda4acTask;                // "oda4ac"
    Gorev oda5acTask;                // "oda5ac"
    eng::Ref<eng::Text> bilgi_txt;
    eng::Ref<eng::Text> bilgiKirliOda_txt;
    int32_t currentTutorialNo = -1;
    int32_t currentTaskNo = 0;
    eng::Ref<eng::GameObject> otelSatinAlPNL;
    eng::Ref<eng::GameObject> OtelLevelPNL;
    // 0 the reveal panel, 1 and 2 halves that slide apart, 3 a cover that fades out.
    std::vector<eng::Ref<eng::GameObject>> OteliAlmaPNLParcalari;
    eng::Ref<eng::GameObject> joyTutorial;
    eng::Ref<eng::GameObject> nextDayTutorialHand;
    eng::Ref<eng::GameObject> odaninBosalmasiPNL;

    void Awake() override;
    void Start() override;
    bool wantsUpdate() const override { return false; }

    void TutorialShow(int32_t indexGorev, bool tumTutorialBitti);
    void SiradakiTutorialGoster();
    void CurrentTaskShow(bool tutorialdenGecisMi);
    void SiradakiTaskShow(int32_t tamamlananGorevNo);
    void Oda2EsyaGoreviTamamlandi();
    void Oda3AcGoreviTamamlandi();
    void Oda4AcGoreviTamamlandi();
    void Oda5AcGoreviTamamlandi();
    void TaskPNLGorunmezYap();
    void TaskPNLGorunurYap();

    // Notices stay their full 6 s: a newer notice on the same line restarts the clock.
    void BildirimGoster(const std::string& deger);
    void OdayiTemizleBilgisi(int32_t odaNo);
    void OdaninBosalmasiniBekleTutorial(bool durum);
    void JoyTutorialCikisBTN();
    void NextDayButtonTutorialGoster();
    void OtelLevelPNLKapat();
    void OteliAlBTN();

    bool TutorialBittiMi() const { return currentTutorialNo == -1; }
    static TutorialKontrol* Bul();

private:
    // The first room sub-task not yet done, or null when all four are.
    const Gorev* AcikOdaGorevi() const;
    void TumGorevleriGizle() const;
    void TumTasklariGizle() const;
    void OdaGoreviTamamla(const char* anahtar);
    eng::Routine Temizle(eng::Ref<eng::Text> label);
    eng::Routine Kapat(eng::Ref<eng::GameObject> panel, float gecikme);
    eng::Routine OteliAl();
    eng::Routine NextDayElGizle();
    eng::RoutineHandle bilgiFunc_;
    eng::RoutineHandle kirliOdaFunc_;
};
