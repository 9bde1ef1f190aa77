// The tutorial controller, the task list, the checklist, the notices and the hotel name, on a small
// scene built in code: 13 steps, 7 tasks and the 4 room sub-tasks, each a single object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "game/services/Analitik.h"
#include "game/services/AnalyticsService.h"
#include "game/state/SaveFormat.h"
#include "game/state/StateFixture.h"
#include "game/ui/TutorialKontrol.h"

using namespace statetest;

namespace {

// Calls TutorialKontrol, TaskPNL and UIKontrol directly and reads back which objects are active,
// what the preferences hold and which reports reached the fake service. The preferences must be
// written before Kur, because the controllers read them at their start; that is how a test begins
// at a chosen step or task. Steps run from 0 to 12 and then -1, after which the tasks are shown.
// Task 1 first shows its four room sub-tasks one by one. The last test loads the real game scene
// instead and checks that its data fills the same fields.
constexpr int kAdimSayisi = 13;
// Also the value of the task number once the list is finished, one past the last index.
constexpr int kTaskSayisi = 7;
// Put into the hotel's label before the start, as the name that remains when the player types
// none.
const char* const kVarsayilanAd = "Sunny Bay Hotel";

class Tutorial : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        // The fake must be in place before the scene starts, because the first tutorial report is
        // made during the start.
        Analitik::SetServiceForTests(&analytics);
    }
    void TearDown() override {
        StateFixture::TearDown();
        // The service is a member of this fixture, so the static pointer to it is cleared once the
        // scene is down.
        Analitik::SetServiceForTests(nullptr);
    }

    // Builds the scene over the preferences set so far and runs its start.
    void Kur(int acikOda = 0) {
        // Writes save files for the first rooms as unlocked and empty. It comes before Baslat
        // because the rooms are loaded from these files; Kur(2) opens rooms 0 and 1.
        for (int i = 0; i < acikOda; ++i) {
            ODA o;
            o.odaID = i;
            o.odaKilitli = false;
            o.odaBos = true;
            WriteText(OdaYolu(i), EncodeOda(o));
        }
        // The objects are made in the callback so that their fields are set when the controllers
        // start.
        Baslat(kOdaSayisi, [this](UIKontrol& u) {
            eng::Scene& s = engine->scene();
            s.CreateGameObject("Analitik")->AddComponent<Analitik>();
            t = s.CreateGameObject("TutorialKontrol")->AddComponent<TutorialKontrol>();
            auto grup = [&](const std::string& ad) {
                eng::GameObject* go = s.CreateGameObject(ad);
                Gorev g;
                g.allGorevParcalari = {go, eng::Ref<eng::GameObject>()};  // an empty entry is skipped
                return g;
            };
            for (int i = 0; i < kAdimSayisi; ++i) t->allGorevler.push_back(grup("Tutorial_" + std::to_string(i)));
            for (int i = 0; i < kTaskSayisi; ++i) t->allTask.push_back(grup("Task_" + std::to_string(i)));
            t->odayaEsyaEkleTask = grup("odayaEsyaEkleTask");
            t->oda3acTask = grup("oda3acTask");
            t->oda4acTask = grup("oda4acTask");
            t->oda5acTask = grup("oda5acTask");
            t->bilgi_txt = s.CreateGameObject("bilgi_txt")->AddComponent<eng::Text>();
            t->bilgiKirliOda_txt = s.CreateGameObject("bilgiKirliOda_txt")->AddComponent<eng::Text>();
            t->odaninBosalmasiPNL = s.CreateGameObject("odaninBosalmasiPNL");
            // Hidden here, so a test that finds it active knows that the controller opened it.
            t->odaninBosalmasiPNL->SetActive(false);
            t->nextDayTutorialHand = s.CreateGameObject("nextDayTutorialHand");
            t->nextDayTutorialHand->SetActive(false);
            u.otelAdiPNL = s.CreateGameObject("otelAdiPNL");
            u.otelAdiPNL->SetActive(false);
            u.otelIsmi_txt = s.CreateGameObject("otelIsmi_txt")->AddComponent<eng::InputField>();
            u.otelAdi_txt = s.CreateGameObject("otelAdi_txt")->AddComponent<eng::Text>();
            u.otelAdi_txt->text = kVarsayilanAd;
            u.tebriklerPopUpPNL = s.CreateGameObject("tebriklerPopUpPNL");
            u.tebriklerPopUpPNL->SetActive(false);
            u.tebriklerPopUpInfo_txt = s.CreateGameObject("tebriklerPopUpInfo_txt")->AddComponent<eng::Text>();
        });
        // Lets the controllers run their start, so the first step, task or name panel is already
        // decided when Kur returns.
        engine->Advance(0.1f);
    }
    // Past the name panel, at `adim` (-1: the tutorial is over), on task `task`.
    void KurAdimda(int adim, int task = 0, int acikOda = 0) {
        // With a stored name the name panel does not open, and the step shows without waiting for
        // OK.
        eng::Prefs::SetString("otelAdi", "Test Inn");
        eng::Prefs::SetInt("tutorialNo", adim);
        eng::Prefs::SetInt("currentTaskNo", task);
        Kur(acikOda);
    }

    // The indices of the shown groups.
    static std::vector<int> Gorunen(const std::vector<Gorev>& gruplar) {
        // The first part stands for the whole group. It is the only object in these groups, and
        // the empty entry after it must not be read.
        std::vector<int> out;
        for (size_t i = 0; i < gruplar.size(); ++i)
            if (gruplar[i].allGorevParcalari[0]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    static bool Acik(const Gorev& g) { return g.allGorevParcalari[0]->activeSelf(); }
    // Lists the open sub-tasks by name in their playing order, so a test sees at once if more than
    // one is open.
    std::vector<std::string> AcikAltGorevler() const {
        std::vector<std::string> out;
        for (const Gorev* g : {&t->odayaEsyaEkleTask, &t->oda3acTask, &t->oda4acTask, &t->oda5acTask})
            if (Acik(*g)) out.push_back(g->allGorevParcalari[0]->name);
        return out;
    }
    // The tutorial_step_id of every tutorial report so far.
    std::vector<int64_t> AdimRaporlari() const {
        // The reported id is the step's index plus one: showing step 7 reports 8.
        std::vector<int64_t> out;
        for (const auto& e : analytics.events)
            if (e.name == "tutorial_complete") out.push_back(Param(e, "tutorial_step_id"));
        return out;
    }
    // A missing parameter fails the test and returns -1, so the caller needs no check of its own.
    // A value of another type makes std::get throw.
    static int64_t Param(const FakeAnalyticsService::Event& e, const std::string& ad) {
        for (const auto& p : e.params)
            if (p.name == ad) return std::get<int64_t>(p.value);
        ADD_FAILURE() << e.name << " has no " << ad;
        return -1;
    }

    FakeAnalyticsService analytics;
    TutorialKontrol* t = nullptr;
};

TEST_F(Tutorial, FirstStartWaitsForTheNameThenShowsStepZero) {
    Kur();
    EXPECT_TRUE(ui->otelAdiPNL->activeSelf()) << "the name panel opens";
    EXPECT_TRUE(Gorunen(t->allGorevler).empty()) << "no step before the name is confirmed";
    // The default of 99 cannot be mistaken for a stored 0, so this shows that the start wrote the
    // key.
    EXPECT_EQ(eng::Prefs::GetInt("tutorialNo", 99), 0);
    EXPECT_EQ(eng::Prefs::GetInt("currentTaskNo", 99), 0);
    // The first report is made at the start, while the name panel still holds back the step.
    EXPECT_EQ(AdimRaporlari(), (std::vector<int64_t>{1}));

    ui->OtelAdiPNLOKBTN();
    EXPECT_FALSE(ui->otelAdiPNL->activeSelf());
    EXPECT_EQ(Gorunen(t->allGorevler), (std::vector<int>{0}));
    EXPECT_EQ(AdimRaporlari(), (std::vector<int64_t>{1, 1})) << "step 1 is reported again when step 0 shows";
    EXPECT_EQ(eng::Prefs::GetString("otelAdi"), kVarsayilanAd) << "OK without typing keeps the scene's name";
}

TEST_F(Tutorial, RestartResumesAfterTheDeliveryAndTheSleep) {
    // Stored steps 2, 3 and 4 resume at 5, and 11 resumes at 12; the others listed resume where
    // they were.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 5}, {3, 5}, {4, 5}, {5, 5},
                                         {7, 7}, {10, 10}, {11, 12}, {12, 12}};
    for (auto [kayitli, beklenen] : cases) {
        SCOPED_TRACE(kayitli);
        // Gives each case a fresh fixture inside one test. This call closes the SetUp made by
        // GoogleTest, and GoogleTest's own TearDown closes the last case, so the calls stay
        // paired.
        TearDown();
        SetUp();
        KurAdimda(kayitli);
        EXPECT_EQ(t->currentTutorialNo, beklenen);
        // The step resumed at is written back, so another restart begins from it and not from the
        // older number.
        EXPECT_EQ(eng::Prefs::GetInt("tutorialNo", 99), beklenen);
        EXPECT_EQ(Gorunen(t->allGorevler), (std::vector<int>{beklenen}));
        EXPECT_FALSE(ui->otelAdiPNL->activeSelf()) << "a named hotel never asks again";
    }
}

TEST_F(Tutorial, StepsOnlyMoveForwardAndTheSameStepIsShownAndReportedAgain) {
    KurAdimda(7);
    // Drops the reports made during the start, so the lists below hold only what TutorialShow
    // reports.
    analytics.events.clear();
    // A step behind the current one changes nothing: no group is switched and no report is made.
    t->TutorialShow(4, false);
    EXPECT_EQ(t->currentTutorialNo, 7);
    EXPECT_EQ(Gorunen(t->allGorevler), (std::vector<int>{7}));
    EXPECT_TRUE(AdimRaporlari().empty());

    t->TutorialShow(7, false);
    EXPECT_EQ(AdimRaporlari(), (std::vector<int64_t>{8}));
    // Steps may be skipped when moving forward. Going from 7 to 9 hides the group of step 7 and
    // reports 10.
    t->TutorialShow(9, false);
    EXPECT_EQ(Gorunen(t->allGorevler), (std::vector<int>{9}));
    EXPECT_EQ(eng::Prefs::GetInt("tutorialNo", 99), 9);
    EXPECT_EQ(AdimRaporlari(), (std::vector<int64_t>{8, 10}));
}

TEST_F(Tutorial, OnlyTheLastStepEndsTheTutorialAndTaskZeroFollows) {
    KurAdimda(10, 0, 1);
    // A number of -1 with true asks for the end of the tutorial. It counts only at step 12, so a
    // call at step 10 leaves everything as it was.
    t->TutorialShow(-1, true);  // a room cleaned at step 10
    EXPECT_EQ(t->currentTutorialNo, 10);
    EXPECT_EQ(Gorunen(t->allGorevler), (std::vector<int>{10}));
    EXPECT_TRUE(Gorunen(t->allTask).empty());

    t->TutorialShow(12, false);
    t->TutorialShow(-1, true);
    EXPECT_EQ(t->currentTutorialNo, -1);
    EXPECT_EQ(eng::Prefs::GetInt("tutorialNo", 99), -1);
    EXPECT_TRUE(Gorunen(t->allGorevler).empty());
    EXPECT_EQ(Gorunen(t->allTask), (std::vector<int>{0})) << "one room: unlocking the next is the task";
    // Every step number is above -1, so the rule of only moving forward would let this through; a
    // finished tutorial needs its own check.
    t->TutorialShow(3, false);
    EXPECT_EQ(t->currentTutorialNo, -1) << "nothing moves a finished tutorial back";

    // Unlocking a second room is what task 0 asks for, so the list moves to task 1 and shows its
    // first sub-task.
    dc->OdayisatinAl(1);  // 100 coins of the 250
    EXPECT_EQ(t->currentTaskNo, 1);
    EXPECT_TRUE(Gorunen(t->allTask).empty());
    EXPECT_EQ(AcikAltGorevler(), (std::vector<std::string>{"odayaEsyaEkleTask"}));
}

TEST_F(Tutorial, EndingWithTwoRoomsCompletesTaskZeroAtOnce) {
    // Two open rooms mean that task 0 is already met when the tutorial ends, so it must not wait
    // for a purchase.
    KurAdimda(12, 0, 2);
    t->TutorialShow(-1, true);
    EXPECT_EQ(t->currentTaskNo, 1);
    EXPECT_EQ(eng::Prefs::GetInt("currentTaskNo", 99), 1);
    EXPECT_EQ(AcikAltGorevler(), (std::vector<std::string>{"odayaEsyaEkleTask"}));
}

TEST_F(Tutorial, RoomSubTasksComeInOrderThenThePool) {
    KurAdimda(-1, 1, 2);
    EXPECT_EQ(AcikAltGorevler(), (std::vector<std::string>{"odayaEsyaEkleTask"}));
    // Room 3 unlocked before room 2 is furnished: the furnishing stays the task.
    t->Oda3AcGoreviTamamlandi();
    // The unlocking is stored even though its sub-task was not showing, so it can be passed over
    // later.
    EXPECT_TRUE(eng::Prefs::HasKey("oda3ac"));
    EXPECT_EQ(AcikAltGorevler(), (std::vector<std::string>{"odayaEsyaEkleTask"}));
    t->SiradakiTaskShow(1);  // the pool cannot complete task 1 while a sub-task is open
    EXPECT_EQ(t->currentTaskNo, 1);

    analytics.events.clear();
    // Finishing the furnishing reports it with the current task number, 1, and moves on to the
    // first sub-task not yet done. That is room 4, because room 3 is already stored.
    t->Oda2EsyaGoreviTamamlandi();
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].name, "task_complete");
    EXPECT_EQ(Param(analytics.events[0], "task_step_id"), 1);
    EXPECT_EQ(AcikAltGorevler(), (std::vector<std::string>{"oda4acTask"})) << "room 3 is open already";
    t->Oda2EsyaGoreviTamamlandi();  // done once only
    EXPECT_EQ(analytics.events.size(), 1u);
    t->Oda4AcGoreviTamamlandi();
    EXPECT_EQ(AcikAltGorevler(), (std::vector<std::string>{"oda5acTask"}));
    t->Oda5AcGoreviTamamlandi();
    EXPECT_TRUE(AcikAltGorevler().empty());
    // With all four sub-tasks done, task 1 shows its own group for the first time.
    EXPECT_EQ(Gorunen(t->allTask), (std::vector<int>{1})) << "the pool task";

    t->SiradakiTaskShow(3);  // not current: nothing
    EXPECT_EQ(t->currentTaskNo, 1);
    // The argument names the task that was finished. It is accepted only when it is the current
    // one, so the 3 before and after this call does nothing, and the list stops at 2.
    t->SiradakiTaskShow(1);
    t->SiradakiTaskShow(3);  // task 2 is current now
    EXPECT_EQ(t->currentTaskNo, 2);
    EXPECT_EQ(Gorunen(t->allTask), (std::vector<int>{2}));
}

TEST_F(Tutorial, SubTasksWaitForTaskOneAndTheLastTaskEndsTheList) {
    KurAdimda(-1, 0, 1);
    // Task 0 is current here, so the furnishing neither counts nor leaves a key behind.
    t->Oda2EsyaGoreviTamamlandi();
    EXPECT_FALSE(eng::Prefs::HasKey("oda2esya")) << "only while task 1 is current";
    t->SiradakiTaskShow(0);
    // Marks the four sub-tasks as done directly in the preferences, since task 1 cannot be
    // completed while one is open.
    for (const char* k : {"oda2esya", "oda3ac", "oda4ac", "oda5ac"}) eng::Prefs::SetString(k, "true");
    // Finishes tasks 1 to 6 in order, each call making the next one current, so the number ends at
    // 7.
    for (int n = 1; n < kTaskSayisi; ++n) t->SiradakiTaskShow(n);
    EXPECT_EQ(t->currentTaskNo, kTaskSayisi);
    EXPECT_TRUE(Gorunen(t->allTask).empty());
    // The number is now past the end of the list, so asking for the task panel must not look up a
    // group.
    t->TaskPNLGorunurYap();
    EXPECT_TRUE(Gorunen(t->allTask).empty()) << "all tasks done";
}

TEST_F(Tutorial, ReceptionScreenHidesTheTaskAndClosingShowsItAgain) {
    KurAdimda(-1, 1, 2);
    t->TaskPNLGorunmezYap();
    EXPECT_TRUE(AcikAltGorevler().empty());
    // Hiding did not change which task is current, so the same sub-task comes back.
    t->CurrentTaskShow(false);
    EXPECT_EQ(AcikAltGorevler(), (std::vector<std::string>{"odayaEsyaEkleTask"}));
}

TEST_F(Tutorial, ANewerNoticeKeepsItsFullTime) {
    KurAdimda(-1);
    struct Satir {
        const char* ad;
        std::function<void(int)> goster;
        eng::Text* label;
    };
    // The same timing is checked for both notices, each with its own label.
    const Satir satirlar[] = {
        {"notice", [this](int i) { t->BildirimGoster("notice " + std::to_string(i)); }, t->bilgi_txt.get()},
        {"dirty room", [this](int i) { t->OdayiTemizleBilgisi(i); }, t->bilgiKirliOda_txt.get()},
    };
    for (const Satir& s : satirlar) {
        SCOPED_TRACE(s.ad);
        s.goster(1);
        // The first notice would end at 6 s. The second starts at 4 s and should last until 10 s,
        // so it must still be there at 7 s and be gone at 10.2 s. An old timer that cleared the
        // label would empty it before 7 s.
        engine->Advance(4.0f);
        s.goster(2);
        // Read from the label instead of being written out, because the two notices word their
        // text differently.
        const std::string ikinci = s.label->text;
        engine->Advance(3.0f);  // the first notice's 6 s are over
        EXPECT_EQ(s.label->text, ikinci);
        engine->Advance(3.2f);
        EXPECT_EQ(s.label->text, "");
    }
    t->OdayiTemizleBilgisi(3);
    EXPECT_EQ(t->bilgiKirliOda_txt->text, "Clean the room <color=green>Number 3</color>");
}

TEST_F(Tutorial, WaitPanelOnlyAtStepElevenAndGoneAtTwelve) {
    KurAdimda(10);
    t->OdaninBosalmasiniBekleTutorial(true);
    // At step 10 the request is ignored; the same call opens the panel once step 11 is current.
    EXPECT_FALSE(t->odaninBosalmasiPNL->activeSelf());
    t->TutorialShow(11, false);
    t->OdaninBosalmasiniBekleTutorial(true);
    EXPECT_TRUE(t->odaninBosalmasiPNL->activeSelf());
    // Moving on closes the panel by itself, without a call that asks for it to close.
    t->TutorialShow(12, false);
    EXPECT_FALSE(t->odaninBosalmasiPNL->activeSelf());
}

TEST_F(Tutorial, NextDayHandOnceAfterStepSeven) {
    // Step 7 itself is too early and 8 is enough; a finished tutorial, stored as -1, does not show
    // the hand either.
    const std::pair<int, bool> cases[] = {{5, false}, {7, false}, {8, true}, {-1, false}};
    for (auto [adim, gosterir] : cases) {
        SCOPED_TRACE(adim);
        TearDown();
        SetUp();
        KurAdimda(adim);
        t->NextDayButtonTutorialGoster();
        EXPECT_EQ(t->nextDayTutorialHand->activeSelf(), gosterir);
        // The key is written only when the hand is shown, so a call made too early does not use up
        // the one showing.
        EXPECT_EQ(eng::Prefs::HasKey("nextTuto"), gosterir);
        if (!gosterir) continue;
        engine->Advance(0.1f);
        // Hidden by the test, so that the second call would have to show it again to fail the
        // check.
        t->nextDayTutorialHand->SetActive(false);
        t->NextDayButtonTutorialGoster();
        EXPECT_FALSE(t->nextDayTutorialHand->activeSelf()) << "once only";
    }
}

TEST_F(Tutorial, TheChecklistNeverTakesATickBack) {
    KurAdimda(-1, 1, 2);
    // Made after the start, so its icons are added by hand before the first check for ticks.
    auto* go = engine->scene().CreateGameObject("TaskPNL");
    TaskPNL* p = go->AddComponent<TaskPNL>();
    for (int i = 0; i < TaskPNL::kTickCount; ++i) {
        p->allGorevIkonlar.push_back(engine->scene().CreateGameObject("allGorevIkonlar_" + std::to_string(i)));
        p->allGorevIkonlar.back()->SetActive(false);
    }
    // Collects the indices of the ticks that are on, in ascending order.
    auto ticks = [&] {
        std::vector<int> on;
        for (int i = 0; i < TaskPNL::kTickCount; ++i)
            if (p->allGorevIkonlar[i]->activeSelf()) on.push_back(i);
        return on;
    };
    dc->allOda[1].allEsyaID = {0};  // a bed: room 1 has stars
    eng::Prefs::SetString("pool", "true");
    p->GorevTamamlamaTikKontrolu();
    EXPECT_EQ(ticks(), (std::vector<int>{0, 1, 2}));

    // The reason for a tick is taken away, and the tick stays. Opening room 13 in the same pass
    // adds tick 18, which shows that the check did run.
    dc->allOda[1].allEsyaID.clear();  // the bed taken back
    dc->allOda[13].odaKilitli = false;
    p->GorevTamamlamaTikKontrolu();
    EXPECT_EQ(ticks(), (std::vector<int>{0, 1, 2, 18}));
}

TEST_F(Tutorial, HotelBuyingChecksTheBalance) {
    KurAdimda(-1);
    t->OteliAlBTN();
    // The wait leaves time for a payment made after a delay; the balance must still be the
    // starting 250.
    engine->Advance(4.0f);
    EXPECT_EQ(dc->playerVeri.coin, 250) << "nothing is paid without the coins";
}

// ---- The hotel name and the congratulation pop-up ----

TEST_F(Tutorial, TheNameIsPlainTextWithinTheLimitAndBlankKeepsTheDefault) {
    Kur();
    eng::InputField* f = ui->otelIsmi_txt.get();
    struct Case {
        const char* yazilan;
        const char* gosterilen;
    };
    // The limit of 24 counts code points, not bytes. In the first case "Blue " is 5, the opening
    // tag 11 and "Lagoon" 6, which leaves room for 2 more. The Turkish name is also cut at 24,
    // though its letters take more bytes. Spaces around a name are removed, and a name of spaces
    // only counts as blank.
    const Case cases[] = {
        {"Blue <color=red>Lagoon</color>", "Blue <color=red>Lagoon</"},  // 24 code points, shown as typed
        {"   ", kVarsayilanAd},
        {"", kVarsayilanAd},
        {"  Seaside  ", "Seaside"},
        {"Ünlü Otel ağaçlı bahçeli güzel", "Ünlü Otel ağaçlı bahçeli"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yazilan);
        f->SetText(c.yazilan);
        // The label follows the typing at once, before OK is pressed.
        EXPECT_EQ(ui->otelAdi_txt->text, c.gosterilen);
        EXPECT_FALSE(ui->otelAdi_txt->richText) << "markup in the name is never read";
    }
    f->SetText("Blue <b>Lagoon</b>");
    ui->OtelAdiPNLOKBTN();
    // Eighteen characters fit in the limit, so the name is stored whole, with its markup as plain
    // characters.
    EXPECT_EQ(eng::Prefs::GetString("otelAdi"), "Blue <b>Lagoon</b>");
}

TEST_F(Tutorial, ARestartShowsTheStoredNameAndNeverAsksAgain) {
    eng::Prefs::SetString("otelAdi", "Blue <b>Lagoon</b>");
    eng::Prefs::SetInt("tutorialNo", 3);
    Kur();
    EXPECT_EQ(ui->otelAdi_txt->text, "Blue <b>Lagoon</b>");
    EXPECT_FALSE(ui->otelAdi_txt->richText);
    EXPECT_FALSE(ui->otelAdiPNL->activeSelf());
    // Stored step 3 resumes at 5, so the stored name and the resumed step work together in one
    // start.
    EXPECT_EQ(Gorunen(t->allGorevler), (std::vector<int>{5}));
    EXPECT_EQ(eng::Prefs::GetInt("popUpYaziNo", 0), 1) << "the counter starts at 1";
}

TEST_F(Tutorial, CongratulationsFromTheFourthRoomOnTheLastOneStays) {
    KurAdimda(-1);
    const auto yazilar = UIKontrol::TebrikYazilari();
    ASSERT_EQ(yazilar.size(), 9u);
    // The spaces inside the phrase are non-breaking ones, which keep it on one line; ordinary
    // spaces would not match.
    EXPECT_NE(yazilar[3].find("first\u00a0hotel\u00a0branch"), std::string::npos);
    // A result of 0 from rfind with position 0 means that the text starts with these words.
    EXPECT_EQ(yazilar[0].rfind("Fantastic work!\n You've", 0), 0u);
    // The texts run from 0 to 8. The first pop-up shows number 3, each later one the next, and the
    // repeated 8 shows that the last text stays instead of running past the end.
    for (int beklenen : {3, 4, 5, 6, 7, 8, 8}) {
        ui->TebriklerPOPUPGoster();
        EXPECT_EQ(ui->tebriklerPopUpInfo_txt->text, yazilar[beklenen]);
        EXPECT_TRUE(ui->tebriklerPopUpPNL->activeSelf());
        ui->TebriklerPOPUPKapat();
    }
    EXPECT_EQ(eng::Prefs::GetInt("popUpYaziNo", 0), 8);
}

}  // namespace

namespace {

// The game scene's data wires the tutorial: 13 steps named Tutorial_0..12, 7 tasks and the 4 room
// sub-tasks, the checklist's 19 ticks, the name panel and the congratulation pop-up.
class TutorialData : public StateFixture {};

TEST_F(TutorialData, GameSceneWiresEveryStepTaskAndTick) {
    content::RegisterScenes(*engine);
    ASSERT_TRUE(engine->LoadSceneNow(1)) << "the game scene builds";
    const TutorialKontrol* t = TutorialKontrol::instance.get();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->allGorevler.size(), 13u);
    for (size_t i = 0; i < t->allGorevler.size(); ++i) {
        // Checked first because the next line reads the first part, which would be undefined on an
        // empty list.
        ASSERT_FALSE(t->allGorevler[i].allGorevParcalari.empty()) << i;
        const eng::GameObject* adim = t->allGorevler[i].allGorevParcalari[0].get();
        ASSERT_NE(adim, nullptr) << i;
        // The number in the name must match the place in the list, so steps wired in the wrong
        // order fail even when all 13 are there.
        EXPECT_EQ(adim->name, "Tutorial_" + std::to_string(i));
        // Unlike the groups built in code, the scene's own data may hold no empty entries.
        for (const auto& parca : t->allGorevler[i].allGorevParcalari) EXPECT_TRUE(parca) << i;
    }
    ASSERT_EQ(t->allTask.size(), 7u);
    for (size_t i = 0; i < t->allTask.size(); ++i)
        EXPECT_EQ(t->allTask[i].allGorevParcalari.at(0)->name, "Task_" + std::to_string(i));
    EXPECT_EQ(t->odayaEsyaEkleTask.allGorevParcalari.at(0)->name, "odayaEsyaEkleTask");
    EXPECT_EQ(t->oda5acTask.allGorevParcalari.at(0)->name, "oda5acTask");
    EXPECT_TRUE(t->bilgi_txt && t->bilgiKirliOda_txt && t->joyTutorial && t->nextDayTutorialHand &&
                t->odaninBosalmasiPNL && t->otelSatinAlPNL && t->OtelLevelPNL);
    EXPECT_EQ(t->OteliAlmaPNLParcalari.size(), 4u);
    EXPECT_FALSE(t->otelSatinAlPNL->activeSelf()) << "no control opens the hotel buying panel";

    const TaskPNL* p = eng::FindObjectOfType<TaskPNL>(true);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->allGorevIkonlar.size(), size_t(TaskPNL::kTickCount));
    // Each tick must be assigned and off in the scene's data.
    for (const auto& tik : p->allGorevIkonlar) EXPECT_TRUE(tik && !tik->activeSelf());
    EXPECT_TRUE(p->anim);

    const UIKontrol* u = eng::FindObjectOfType<UIKontrol>(true);
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->otelAdiPNL && u->otelIsmi_txt && u->otelAdi_txt && u->tebriklerPopUpPNL && u->tebriklerPopUpInfo_txt);
    // The field's limit is set in the scene's data and the constant in code, so this keeps the two
    // equal.
    EXPECT_EQ(u->otelIsmi_txt->characterLimit, UIKontrol::kOtelAdiUzunlugu);
    EXPECT_FALSE(u->otelAdi_txt->richText);
}

}  // namespace
