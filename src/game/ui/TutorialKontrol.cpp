/*
 * Leads the player through numbered tutorial steps and then through a chain of tasks, showing one
 * Gorev group at a time. Awake restores the two counters from Prefs and hides the groups, Start
 * shows what is current, and from then on TutorialShow and SiradakiTaskShow move the counters and
 * store them at once, so a restart resumes at the same place. Task 1 is split into four room
 * sub-tasks, each with its own Prefs key, which must all be stored before the task can be
 * completed. TaskPNL works apart from these counters: it derives its ticks from room and facility
 * state whenever it opens. Notices, hints and the hotel purchase run as timed routines beside this
 * flow.
 */
#include "game/ui/TutorialKontrol.h"

#include <spdlog/spdlog.h>

#include "content/AnimatorData.h"
#include "content/Registry.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/facilities/GeriSayim.h"
#include "game/services/Analitik.h"
#include "game/state/DataController.h"
#include "game/ui/UIKontrol.h"

namespace {

UIKontrol* UI() {
    return eng::FindObjectOfType<UIKontrol>(/*includeInactive=*/true);
}

Analitik* Analytics() {
    return Analitik::instance.get();
}

// Day number sent with task analytics; without a DataController it falls back to 1.
int32_t GunNo() {
    const DataController* dc = DataController::instance.get();
    return dc ? dc->playerVeri.nextDayGun : 1;
}

// The presence of the key is the whole answer: its value is not read, so even a stored "false" or
// 0 counts as done.
bool Var(const char* key) {
    return eng::Prefs::HasKey(key);
}

// The room sub-tasks' keys, in the order they are taken.
constexpr const auto& kOdaGorevAnahtari = GeriSayim::kOdaGorevAnahtarlari;

}  // namespace

// ---- Gorev, PanelHareketi ------------------------------------------------------------------------

void Gorev::Goster() const {
    // Empty entries are skipped, so a group with missing parts still shows the rest.
    for (const auto& r : allGorevParcalari) {
        eng::GameObject* go = r.get();
        if (!go) continue;
        if (PanelHareketi* p = go->GetComponent<PanelHareketi>())
            p->PaneliAc();
        else
            go->SetActive(true);
    }
}

void Gorev::Gizle() const {
    for (const auto& r : allGorevParcalari)
        if (eng::GameObject* go = r.get()) go->SetActive(false);
}

// The instance index keeps the tags of two panels apart, so completing one panel's tween leaves
// the other's running.
std::string PanelHareketi::TweenId() const {
    return "panelHareketi" + std::to_string(instanceId().index);
}

void PanelHareketi::PaneliAc() {
    // A tween still running on this panel is ended first; otherwise an unfinished close would go
    // on pulling the scale to zero against the opening.
    eng::Tweens::Complete(TweenId());
    // Zero scale is set before activation so the panel does not appear at full size before it
    // grows. It also makes opening work the same after Gizle, which leaves the scale alone, and
    // after PaneliKapatBTN, which leaves it at zero.
    transform().SetLocalScale(glm::vec3(0.0f));
    gameObject()->SetActive(true);
    eng::DOScale(gameObject(), defaultScale, 0.2f).SetId(TweenId());
}

void PanelHareketi::PaneliKapatBTN() {
    eng::Tweens::Complete(TweenId());
    eng::DOScale(gameObject(), glm::vec3(0.0f), 0.3f).SetId(TweenId());
}

// ---- TaskPNL -------------------------------------------------------------------------------------

std::vector<bool> TaskPNL::UlasilanHedefler() {
    // Starts with every goal unreached, so without a DataController the room goals stay false
    // while the facility goals still follow their Prefs keys.
    std::vector<bool> out(kTickCount, false);
    const DataController* dc = DataController::instance.get();
    // A room counts as open only if its index exists and it is not locked; an index past the end
    // of allOda reads as closed rather than out of range.
    auto acik = [dc](size_t odaID) { return dc && odaID < dc->allOda.size() && !dc->allOda[odaID].odaKilitli; };
    out[0] = acik(1);
    // Tick 1 asks for more than the unlocked room of tick 0: room 1 must also have earned a star
    // value above zero.
    out[1] = dc && dc->allOda.size() > 1 && dc->allOda[1].GetOdaYildizDegeri() > 0;
    // Facilities and rooms alternate from tick 2: pool, room 2, arcade, room 3, gym, room 4, basketball,
    // room 5, volleyball; then rooms 6 to 13.
    const char* tesisler[] = {"pool", "arcade", "gym", "basketball", "volleyball"};
    // Facilities take the even ticks 2 to 10 and rooms 2 to 5 the odd ticks 3 to 9. For i = 1,
    // "arcade" lands on tick 4 and room 3 on tick 5.
    for (int i = 0; i < 5; ++i) out[2 + 2 * i] = Var(tesisler[i]);
    for (int i = 0; i < 4; ++i) out[3 + 2 * i] = acik(2 + i);
    // From tick 11 the room is the tick less 5: tick 11 is room 6 and tick 18, the last, is room
    // 13. A change to kTickCount moves the last room with it.
    for (int i = 11; i < kTickCount; ++i) out[i] = acik(static_cast<size_t>(i - 5));
    return out;
}

void TaskPNL::GorevTamamlamaTikKontrolu() {
    const std::vector<bool> hedef = UlasilanHedefler();
    // Stops at the shorter of the two lists, so a scene with fewer icons than goals is fine. Ticks
    // are switched on here and not off.
    for (size_t i = 0; i < allGorevIkonlar.size() && i < hedef.size(); ++i)
        if (hedef[i])
            if (eng::GameObject* tik = allGorevIkonlar[i].get()) tik->SetActive(true);
}

void TaskPNL::Awake() {
    // Closed, the list is switched off: an animator poses its first frame only when it next ticks, and
    // until then the list would lie over the screen and take its taps.
    if (eng::Animator* a = anim.get()) a->gameObject()->SetActive(false);
}

void TaskPNL::PanelAcBTN() {
    GorevTamamlamaTikKontrolu();
    // A close may still be waiting to switch the list off; without this stop, reopening within 0.3
    // s would be followed by the list vanishing.
    kapatFunc_.Stop();
    if (eng::Animator* a = anim.get()) {
        a->gameObject()->SetActive(true);
        a->Play("taskPanelAc");
    }
}

void TaskPNL::PanelKapatBTN() {
    eng::Animator* a = anim.get();
    // A list that is already off is left alone, so closing it twice does not start another
    // animation or wait.
    if (!a || !a->gameObject()->activeSelf()) return;
    a->Play("taskPanelkapat");
    kapatFunc_.Stop();
    kapatFunc_ = StartRoutine(Kapandi());
}

eng::Routine TaskPNL::Kapandi() {
    // The wait outlasts the closing animation, so the list is switched off after its last frame
    // and not in the middle of the movement.
    co_await eng::Wait(kKapanmaSuresi);
    if (eng::Animator* a = anim.get()) a->gameObject()->SetActive(false);
}

// ---- TutorialKontrol: start ----------------------------------------------------------------------

void TutorialKontrol::Awake() {
    // A second instance stops here with its counters unloaded, and Start turns it away by the same
    // test.
    if (!eng::ClaimSingleInstance(instance, this, /*persistent=*/false)) return;
    if (Var(kTutorialNo)) {
        currentTutorialNo = eng::Prefs::GetInt(kTutorialNo, 0);
    } else {
        currentTutorialNo = 0;
        eng::Prefs::SetInt(kTutorialNo, 0);
    }
    // A restart in the middle of the delivery, or while the guest sleeps, picks up after it.
    const int32_t devam = currentTutorialNo >= 2 && currentTutorialNo <= 4 ? 5 : currentTutorialNo == 11 ? 12 : -2;
    // -2 means no jump, because -1 is already taken by the finished tutorial. For example a stored
    // 3 becomes 5 and a stored 11 becomes 12, while 7 stays 7. The new step is stored too, so
    // Prefs and the counter agree.
    if (devam != -2) {
        currentTutorialNo = devam;
        eng::Prefs::SetInt(kTutorialNo, devam);
    }
    if (Var(kCurrentTaskNo)) {
        currentTaskNo = eng::Prefs::GetInt(kCurrentTaskNo, 0);
    } else {
        currentTaskNo = 0;
        eng::Prefs::SetInt(kCurrentTaskNo, 0);
    }
    // Groups may be active in the scene, so all are hidden before Start picks the one to show.
    TumGorevleriGizle();
    TumTasklariGizle();
}

void TutorialKontrol::Start() {
    if (instance.get() != this) return;
    // The stored hotel name marks a game already begun. Without it only the name panel opens.
    if (Var("otelAdi")) {
        if (TutorialBittiMi())
            CurrentTaskShow(false);
        else
            TutorialShow(currentTutorialNo, false);
        return;
    }
    // First start: nothing of the tutorial shows until the hotel has a name.
    if (UIKontrol* ui = UI()) ui->OtelAdiPNLGoster();
    if (Analitik* a = Analytics()) a->TutorialTamamlandi(1);
}

TutorialKontrol* TutorialKontrol::Bul() {
    // Before Awake has claimed the instance, or while the object is inactive, the reference can be
    // empty, so the scene is searched as well.
    if (TutorialKontrol* t = instance.get()) return t;
    return eng::FindObjectOfType<TutorialKontrol>(/*includeInactive=*/true);
}

// ---- Steps ---------------------------------------------------------------------------------------

void TutorialKontrol::TumGorevleriGizle() const {
    for (const Gorev& g : allGorevler) g.Gizle();
}

void TutorialKontrol::TumTasklariGizle() const {
    for (const Gorev& g : allTask) g.Gizle();
    // The four room sub-tasks are not part of allTask and have to be hidden separately, or one
    // could stay up beside the next task.
    for (const Gorev* g : {&odayaEsyaEkleTask, &oda3acTask, &oda4acTask, &oda5acTask}) g->Gizle();
}

// Moves to step indexGorev, or ends the tutorial when tumTutorialBitti is set and the last step is
// reached. With the flag set too early the call acts as an ordinary step change. Ending stores -1
// before CurrentTaskShow runs, so the TutorialShow call inside that returns at once instead of
// looping.
void TutorialKontrol::TutorialShow(int32_t indexGorev, bool tumTutorialBitti) {
    // Signed on purpose: an empty list gives -1, and the range test below then accepts no index.
    const int32_t sonAdim = static_cast<int32_t>(allGorevler.size()) - 1;
    if (tumTutorialBitti && currentTutorialNo >= sonAdim) {
        currentTutorialNo = -1;
        eng::Prefs::SetInt(kTutorialNo, -1);
        TumGorevleriGizle();
        spdlog::info("Tutorial finished");
        CurrentTaskShow(true);
        return;
    }
    // Late or repeated reports of earlier steps are dropped. An equal index passes, which is how
    // SiradakiTutorialGoster and CurrentTaskShow bring the current step back after it was hidden.
    if (TutorialBittiMi() || indexGorev < currentTutorialNo) return;
    TumGorevleriGizle();
    if (indexGorev >= 0 && indexGorev <= sonAdim) allGorevler[static_cast<size_t>(indexGorev)].Goster();
    // Analytics counts from 1, so step 6 is reported as 7.
    if (Analitik* a = Analytics()) a->TutorialTamamlandi(indexGorev + 1);
    currentTutorialNo = indexGorev;
    eng::Prefs::SetInt(kTutorialNo, indexGorev);
    // Step 6 can be shown again after a restart; the key, stored before the panel opens, keeps the
    // gift panel to one appearance.
    if (indexGorev == 6 && !Var(kOdulEsya)) {
        eng::Prefs::SetString(kOdulEsya, "true");
        if (UIKontrol* ui = UI()) ui->OdulEsyaPNLGoster();
    }
    // The waiting hint belongs to step 11, so reaching step 12 takes it down.
    if (indexGorev == 12) OdaninBosalmasiniBekleTutorial(false);
}

void TutorialKontrol::SiradakiTutorialGoster() {
    TutorialShow(currentTutorialNo, false);
}

// ---- Tasks ---------------------------------------------------------------------------------------

const Gorev* TutorialKontrol::AcikOdaGorevi() const {
    // Must keep the order of kOdaGorevAnahtari, since entry i of both describes the same sub-task.
    const Gorev* gorevler[] = {&odayaEsyaEkleTask, &oda3acTask, &oda4acTask, &oda5acTask};
    for (size_t i = 0; i < 4; ++i)
        if (!Var(kOdaGorevAnahtari[i])) return gorevler[i];
    return nullptr;
}

// Completes task n only if it is the current one, so a repeated or early report changes nothing.
// Completing task 0 makes task 1 current but shows its first open sub-task instead of allTask[1].
// Completing task 1 while a sub-task is open shows that sub-task again and leaves the counter at
// 1.
void TutorialKontrol::SiradakiTaskShow(int32_t n) {
    if (!TutorialBittiMi() || n != currentTaskNo) return;
    if (n == 1)
        if (const Gorev* acik = AcikOdaGorevi()) {
            acik->Goster();
            return;
        }
    currentTaskNo = n + 1;
    eng::Prefs::SetInt(kCurrentTaskNo, currentTaskNo);
    TumTasklariGizle();
    // After the last task the counter equals the list size; it is stored like that and nothing
    // more is shown.
    if (currentTaskNo >= static_cast<int32_t>(allTask.size())) return;
    if (currentTaskNo == 1)
        if (const Gorev* acik = AcikOdaGorevi()) {
            acik->Goster();
            return;
        }
    allTask[static_cast<size_t>(currentTaskNo)].Goster();
    GeriSayim::HepsiniKontrolEt();
}

void TutorialKontrol::CurrentTaskShow(bool tutorialdenGecisMi) {
    TutorialShow(currentTutorialNo, false);
    if (!TutorialBittiMi() || currentTaskNo >= static_cast<int32_t>(allTask.size())) return;
    const DataController* dc = DataController::instance.get();
    // When the tutorial ends with more than one room already unlocked, task 0 is completed
    // straight away rather than shown.
    if (tutorialdenGecisMi && dc && dc->GetToplamAcikOda() > 1) {
        SiradakiTaskShow(0);
        return;
    }
    TumTasklariGizle();
    if (currentTaskNo == 1)
        if (const Gorev* acik = AcikOdaGorevi()) {
            acik->Goster();
            return;
        }
    if (currentTaskNo >= 0) allTask[static_cast<size_t>(currentTaskNo)].Goster();
}

void TutorialKontrol::OdaGoreviTamamla(const char* anahtar) {
    // Stored before the search below, so AcikOdaGorevi no longer returns this sub-task. If
    // "oda3ac" is done first, the search still returns "oda2esya", and once that is done it goes
    // on to "oda4ac".
    eng::Prefs::SetString(anahtar, "true");
    // The next open sub-task, not simply the next in the list: a room can be unlocked before the one
    // before it is furnished, and a done task must not stay on show.
    TumTasklariGizle();
    if (const Gorev* acik = AcikOdaGorevi()) {
        acik->Goster();
        return;
    }
    // The last sub-task: the pool task comes up and the pool can be bought.
    if (currentTaskNo >= 0 && currentTaskNo < static_cast<int32_t>(allTask.size()))
        allTask[static_cast<size_t>(currentTaskNo)].Goster();
    GeriSayim::HepsiniKontrolEt();
}

void TutorialKontrol::Oda2EsyaGoreviTamamlandi() {
    // Counts only during task 1 and only the first time; the key test prevents a second analytics
    // report. The three methods below use the same guard.
    if (currentTaskNo != 1 || Var("oda2esya")) return;
    OdaGoreviTamamla("oda2esya");
    if (Analitik* a = Analytics()) a->TaskTamamlandi(GunNo(), 1);
}

void TutorialKontrol::Oda3AcGoreviTamamlandi() {
    if (currentTaskNo != 1 || Var("oda3ac")) return;
    OdaGoreviTamamla("oda3ac");
}

void TutorialKontrol::Oda4AcGoreviTamamlandi() {
    if (currentTaskNo != 1 || Var("oda4ac")) return;
    OdaGoreviTamamla("oda4ac");
}

void TutorialKontrol::Oda5AcGoreviTamamlandi() {
    if (currentTaskNo != 1 || Var("oda5ac")) return;
    OdaGoreviTamamla("oda5ac");
}

void TutorialKontrol::TaskPNLGorunmezYap() {
    TumTasklariGizle();
}

void TutorialKontrol::TaskPNLGorunurYap() {
    CurrentTaskShow(false);
}

// ---- Notices -------------------------------------------------------------------------------------

eng::Routine TutorialKontrol::Temizle(eng::Ref<eng::Text> label) {
    // The label is held as a Ref across the wait, so a text destroyed in those six seconds is
    // found empty afterwards and skipped.
    co_await eng::Wait(kBildirimSuresi);
    if (eng::Text* t = label.get()) t->text.clear();
}

void TutorialKontrol::BildirimGoster(const std::string& deger) {
    if (eng::Text* t = bilgi_txt.get()) t->text = deger;
    // Without stopping the earlier timer, it would clear the new notice before its time. The
    // dirty-room line has its own handle, so the two lines expire independently.
    bilgiFunc_.Stop();
    bilgiFunc_ = StartRoutine(Temizle(bilgi_txt));
}

void TutorialKontrol::OdayiTemizleBilgisi(int32_t odaNo) {
    if (eng::Text* t = bilgiKirliOda_txt.get())
        t->text = "Clean the room <color=green>Number " + std::to_string(odaNo) + "</color>";
    kirliOdaFunc_.Stop();
    kirliOdaFunc_ = StartRoutine(Temizle(bilgiKirliOda_txt));
}

// ---- Hints and panels ----------------------------------------------------------------------------

void TutorialKontrol::OdaninBosalmasiniBekleTutorial(bool durum) {
    // Hiding works at any step, but showing is refused outside step 11, so a late request cannot
    // bring the hint back.
    eng::GameObject* p = odaninBosalmasiPNL.get();
    if (!p) return;
    if (!durum)
        p->SetActive(false);
    else if (currentTutorialNo == 11)
        p->SetActive(true);
}

void TutorialKontrol::JoyTutorialCikisBTN() {
    if (eng::GameObject* j = joyTutorial.get()) eng::Destroy(j);
    joyTutorial.reset();
    // Has no effect if the player is already past step 1.
    TutorialShow(1, false);
}

void TutorialKontrol::NextDayButtonTutorialGoster() {
    // Steps up to 7 are too early, and a finished tutorial (-1) or a missing key fails the same
    // test. The second key limits the hint to one showing.
    if (eng::Prefs::GetInt(kTutorialNo, -1) <= 7 || Var(kNextTuto)) return;
    eng::Prefs::SetString(kNextTuto, "true");
    if (eng::GameObject* h = nextDayTutorialHand.get()) {
        h->SetActive(true);
        StartRoutine(NextDayElGizle());
    }
}

// The hand points at the day report's button; it goes with the report.
eng::Routine TutorialKontrol::NextDayElGizle() {
    co_await eng::NextFrame{};
    co_await eng::WaitUntil{[this] {
        const eng::GameObject* h = nextDayTutorialHand.get();
        if (!h || !h->activeInHierarchy()) return true;
        // A panel can be hidden by scale alone while still active, so the hand and each of its
        // parents are checked for a zero x or y scale.
        for (const eng::Transform* t = &h->transform(); t; t = t->parent())
            if (t->localScale().x == 0.0f || t->localScale().y == 0.0f) return true;
        return false;
    }};
    if (eng::GameObject* h = nextDayTutorialHand.get()) h->SetActive(false);
}

eng::Routine TutorialKontrol::Kapat(eng::Ref<eng::GameObject> panel, float gecikme) {
    co_await eng::Wait(gecikme);
    if (eng::GameObject* p = panel.get()) p->SetActive(false);
}

void TutorialKontrol::OtelLevelPNLKapat() {
    StartRoutine(Kapat(OtelLevelPNL, 1.0f));
}

void TutorialKontrol::OteliAlBTN() {
    // Buying paths check the balance first, as everywhere else in the game.
    DataController* dc = DataController::instance.get();
    if (!dc) return;
    // A balance of exactly kOtelFiyati is enough.
    if (dc->playerVeri.coin < kOtelFiyati) {
        if (UIKontrol* ui = UI()) ui->YetersizBakiyePNLGoster(nullptr, kOtelFiyati);
        return;
    }
    StartRoutine(OteliAl());
}

eng::Routine TutorialKontrol::OteliAl() {
    if (DataController* dc = DataController::instance.get()) dc->ParaDegisimi(-kOtelFiyati, true);
    auto parca = [this](size_t i) -> eng::GameObject* {
        return i < OteliAlmaPNLParcalari.size() ? OteliAlmaPNLParcalari[i].get() : nullptr;
    };
    if (eng::GameObject* p = parca(0)) p->SetActive(true);
    co_await eng::Wait(1.0f);
    // Widgets are placed by their anchored position, so the halves slide along it.
    for (size_t i : {size_t(1), size_t(2)})
        if (eng::GameObject* p = parca(i))
            if (eng::RectTransform* rt = p->GetComponent<eng::RectTransform>()) {
                // The callback runs later and keeps a Ref instead of the raw pointer, so a part
                // destroyed during the slide is not touched.
                eng::Ref<eng::GameObject> ref = p;
                eng::DOAnchorPosX(*rt, i == 1 ? -3000.0f : 3000.0f, 0.5f).OnComplete([ref] {
                    if (eng::GameObject* g = ref.get()) g->SetActive(false);
                });
            }
    co_await eng::Wait(1.0f);
    if (eng::GameObject* p = parca(3))
        if (eng::Image* img = p->GetComponent<eng::Image>()) {
            eng::Ref<eng::GameObject> ref = p;
            eng::DOFade(*img, 0.0f, 1.0f).OnComplete([ref] {
                if (eng::GameObject* g = ref.get()) g->SetActive(false);
            });
        }
    co_await eng::Wait(1.0f);
}

REGISTER_STRUCT(Gorev, [](auto& f) { f.Field("allGorevParcalari", &Gorev::allGorevParcalari); });

REGISTER_COMPONENT(PanelHareketi, [](auto& f) {
    f.Field("defaultScale", &PanelHareketi::defaultScale);
    f.Method("PaneliAc", &PanelHareketi::PaneliAc);
    f.Method("PaneliKapatBTN", &PanelHareketi::PaneliKapatBTN);
});

REGISTER_COMPONENT(TaskPNL, [](auto& f) {
    f.Field("anim", &TaskPNL::anim);
    f.Field("allGorevIkonlar", &TaskPNL::allGorevIkonlar);
    // These names must match the strings passed to Play in PanelAcBTN and PanelKapatBTN.
    content::PlaysStates(f, &TaskPNL::anim, {"taskPanelAc", "taskPanelkapat"});
    f.Method("PanelAcBTN", &TaskPNL::PanelAcBTN);
    f.Method("PanelKapatBTN", &TaskPNL::PanelKapatBTN);
});

// The two progress counters are not registered here; Awake fills them from Prefs.
REGISTER_COMPONENT(TutorialKontrol, [](auto& f) {
    f.Field("allGorevler", &TutorialKontrol::allGorevler);
    f.Field("allTask", &TutorialKontrol::allTask);
    f.Field("odayaEsyaEkleTask", &TutorialKontrol::odayaEsyaEkleTask);
    f.Field("oda3acTask", &TutorialKontrol::oda3acTask);
    f.Field("oda4acTask", &TutorialKontrol::oda4acTask);
    f.Field("oda5acTask", &TutorialKontrol::oda5acTask);
    f.Field("bilgi_txt", &TutorialKontrol::bilgi_txt);
    f.Field("bilgiKirliOda_txt", &TutorialKontrol::bilgiKirliOda_txt);
    f.Field("otelSatinAlPNL", &TutorialKontrol::otelSatinAlPNL);
    f.Field("OtelLevelPNL", &TutorialKontrol::OtelLevelPNL);
    f.Field("OteliAlmaPNLParcalari", &TutorialKontrol::OteliAlmaPNLParcalari);
    f.Field("joyTutorial", &TutorialKontrol::joyTutorial);
    f.Field("nextDayTutorialHand", &TutorialKontrol::nextDayTutorialHand);
    f.Field("odaninBosalmasiPNL", &TutorialKontrol::odaninBosalmasiPNL);
    f.Method("SiradakiTutorialGoster", &TutorialKontrol::SiradakiTutorialGoster);
    f.Method("TaskPNLGorunurYap", &TutorialKontrol::TaskPNLGorunurYap);
    f.Method("JoyTutorialCikisBTN", &TutorialKontrol::JoyTutorialCikisBTN);
    f.Method("NextDayButtonTutorialGoster", &TutorialKontrol::NextDayButtonTutorialGoster);
    f.Method("OtelLevelPNLKapat", &TutorialKontrol::OtelLevelPNLKapat);
    f.Method("OteliAlBTN", &TutorialKontrol::OteliAlBTN);
});
