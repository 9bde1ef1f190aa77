// Dirtying a room on departure and cleaning it by hand or by the cleaner.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "RoomsFixture.h"

namespace {

class Cleaning : public roomstest::RoomsFixture {
protected:
    // Room 1 goes through a departure in order: occupied with a bed, rubbish added, then the flags
    // turned from occupied to dirty. The reference r points into dc->allOda, so LoadData receives
    // the same record that OdayaCopEkle worked on.
    void SetUp() override {
        RoomsFixture::SetUp();
        Kur(3);
        CopSablonu();
        ODA& r = dc->allOda[1];
        r.odaKilitli = false;
        r.odaDolu = true;
        bed = YatakEkle(1, 0.0f);
        dc->OdayaCopEkle(1);
        // The departure's owner hands the dirty record over.
        r.odaDolu = false;
        r.odaKirli = true;
        OdaObj(1)->LoadData(r, false);
        engine->Advance(0.5f);
        DataController::KayitlariBekle();
    }
    // Gives null for an empty list, which lets a test assert that the rubbish is gone and lets the
    // permutation test decide whether it needs a new piece.
    eng::GameObject* Rubbish() const { return OdaObj(1)->copler().empty() ? nullptr : OdaObj(1)->copler()[0].get(); }
    eng::GameObject* YeniCop() {
        eng::GameObject* go = eng::Instantiate(katalog->copPrefab);
        OdaObj(1)->CopEkle(go);
        return go;
    }
    esya* bed = nullptr;
};

TEST_F(Cleaning, ADepartureLeavesRubbishClosedCurtainsAndAnUnmadeBed) {
    const ODA f = Dosya(1);
    EXPECT_EQ(f.allCopMiktari, 1);
    EXPECT_FALSE(f.perdeAcildiMi);
    EXPECT_FALSE(f.yatakTemizlendiMi);
    EXPECT_EQ(Perde(1), 0.0f);
    EXPECT_EQ(bed->IlkBlendAgirligi(), 100.0f);
    ASSERT_NE(Rubbish(), nullptr);
    EXPECT_NEAR(glm::distance(Rubbish()->transform().position(), OdaObj(1)->copSpawnPos->transform().position()), 0.0f,
                1e-4f);
}

TEST_F(Cleaning, TheThreeTasksInAnyOrderAreSavedAndFreeTheRoomAtTheThird) {
    enum Task { Rubbish_, Bed, Curtains };
    // next_permutation visits all six orders only from an ascending start, and the enum values 0,
    // 1, 2 provide it.
    std::array<int, 3> order = {Rubbish_, Bed, Curtains};
    // A copy, not a reference: the rounds below change the live record, and this one restores the
    // dirty state before the next order.
    const ODA kirli = dc->allOda[1];
    do {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        dc->allOda[1] = kirli;
        dc->IslemdekiOdayiAta(1);
        checklist->CopTorbalariniGoster(1);
        for (int step = 0; step < 3; ++step) {
            switch (order[step]) {
                // Restoring the record does not bring back the scene object removed in an earlier
                // round, so later rounds spawn a replacement to clean.
                case Rubbish_: ui->CleanBTN(Rubbish() ? Rubbish() : YeniCop()); break;
                case Bed: dc->OdaninYataginiTemizle(); break;
                case Curtains: dc->OdaninPerdesiniAc(); break;
            }
            engine->Advance(0.6f);
            const ODA f = Dosya(1);
            // The count covers the tasks done so far. For the order Bed, Rubbish_, Curtains, step
            // 0 looks at Bed alone and expects one piece left; step 1 includes Rubbish_ and
            // expects 0.
            EXPECT_EQ(f.allCopMiktari, std::count(order.begin(), order.begin() + step + 1, Rubbish_) ? 0 : 1);
            EXPECT_EQ(f.yatakTemizlendiMi, std::count(order.begin(), order.begin() + step + 1, Bed) > 0);
            EXPECT_EQ(f.perdeAcildiMi, std::count(order.begin(), order.begin() + step + 1, Curtains) > 0);
            // Two finished tasks still leave the room dirty. The third clears odaKirli and sets
            // odaBos in the same step.
            EXPECT_EQ(f.odaKirli, step < 2);
            EXPECT_EQ(f.odaBos, step == 2);
            if (step < 2) {
                EXPECT_EQ(pnlRect->anchoredPosition.y, 0.0f);
            }
        }
        EXPECT_EQ(pnlRect->anchoredPosition.y, CopTorbasiPNL::kGizliY);
        EXPECT_EQ(checklist->copOk->fillAmount, 0.0f);  // emptied for the next room
        EXPECT_FALSE(OdaObj(1)->odaTemizleYazisi->activeSelf());
        EXPECT_TRUE(OdaObj(1)->odaSalonCollider->isTrigger());
    } while (std::next_permutation(order.begin(), order.end()));
    // The exact reverse of the departure state, where the bed stood at 100 and the curtains at 0.
    EXPECT_EQ(bed->IlkBlendAgirligi(), 0.0f);
    EXPECT_EQ(Perde(1), 100.0f);
}

TEST_F(Cleaning, TicksFillAsTasksAreDone) {
    dc->IslemdekiOdayiAta(1);
    checklist->CopTorbalariniGoster(1);
    dc->OdaninPerdesiniAc();
    engine->Advance(0.6f);
    EXPECT_EQ(checklist->perdeOk->fillAmount, 1.0f);
    EXPECT_EQ(checklist->yatakOk->fillAmount, 0.0f);
    EXPECT_EQ(checklist->copOk->fillAmount, 0.0f);
}

TEST_F(Cleaning, TasksNeedACurrentRoom) {
    // The three task calls take no room argument and work on the room chosen by IslemdekiOdayiAta,
    // so cancelling that choice must turn them into no-ops.
    dc->IslemdekiOdaIptal();
    dc->OdaninPerdesiniAc();
    dc->OdaninYataginiTemizle();
    dc->OdadanCopKaldir();
    const ODA f = Dosya(1);
    EXPECT_EQ(f.allCopMiktari, 1);
    EXPECT_FALSE(f.perdeAcildiMi);
    EXPECT_FALSE(f.yatakTemizlendiMi);
}

TEST_F(Cleaning, RubbishNeverCountsBelowZero) {
    dc->IslemdekiOdayiAta(1);
    dc->OdadanCopKaldir();
    // SetUp left one piece, so the first call reaches 0 and this one would go to -1 without a
    // lower bound.
    dc->OdadanCopKaldir();
    EXPECT_EQ(Dosya(1).allCopMiktari, 0);
}

TEST_F(Cleaning, CurtainsTappedInAFreeRoomDoNotFreeAnOccupiedOne) {
    ODA& r = dc->allOda[1];
    // Resets the record in place, dropping the dirty state from SetUp. The id has to be set again
    // afterwards because the whole record was replaced.
    r = ODA{};
    r.odaID = 1;
    r.odaKilitli = false;
    r.odaDolu = true;  // a guest checked in while the player stood inside
    dc->IslemdekiOdayiAta(1);
    dc->OdaninPerdesiniAc();
    const ODA f = Dosya(1);
    EXPECT_TRUE(f.odaDolu);
    EXPECT_FALSE(f.odaBos);
}

TEST_F(Cleaning, TheCleanersCompletionFreesTheRoomWithoutTheChecklist) {
    dc->IslemdekiOdayiAta(1);
    checklist->CopTorbalariniGoster(1);
    engine->Advance(0.3f);
    // One task is done by hand first, so the test can tell a checklist left alone from one that
    // was reset: the curtain tick must still be full after the cleaner finishes.
    dc->OdaninPerdesiniAc();
    engine->Advance(0.6f);
    OdaObj(1)->TumCopleriTemizle();
    dc->OdayiTemizlikciTemizledi(1);
    engine->Advance(0.6f);
    const ODA f = Dosya(1);
    EXPECT_TRUE(f.odaBos);
    EXPECT_FALSE(f.odaKirli);
    EXPECT_EQ(f.allCopMiktari, 0);
    EXPECT_EQ(pnlRect->anchoredPosition.y, 0.0f);  // still on screen
    EXPECT_EQ(checklist->perdeOk->fillAmount, 1.0f);
    EXPECT_EQ(Rubbish(), nullptr);
    EXPECT_EQ(bed->IlkBlendAgirligi(), 0.0f);
}

}  // namespace
