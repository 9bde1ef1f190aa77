// The room object mirrors its record: signs, entry, curtains, beds, rubbish, the entry trigger.
#include <gtest/gtest.h>

#include "RoomsFixture.h"
#include "engine/physics/CharacterMover.h"

namespace {

// Gives its tests three started rooms. A test writes the controller's record through R and Durum,
// hands it to the room object with LoadData, then reads the scene parts that the object switched.
class RoomObject : public roomstest::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        Kur(3);
    }
    // Returns a reference into the controller's list, so a write changes the live record and not a
    // copy.
    ODA& R(int i) { return dc->allOda[i]; }
    // Sets just the four state flags. Curtain, rubbish, bed and cleaner values keep what they had,
    // so a test that depends on them has to set them itself.
    static void Durum(ODA& r, bool kilitli, bool bos, bool dolu, bool kirli) {
        r.odaKilitli = kilitli;
        r.odaBos = bos;
        r.odaDolu = dolu;
        r.odaKirli = kirli;
    }
};

TEST_F(RoomObject, SignsAndEntryFollowTheRecord) {
    struct Case {
        const char* name;
        bool kilitli, bos, dolu, kirli, temizlikci;
        bool boards, cleaning, occupied, passable;
    };
    // The entry is passable in two rows, free and dirty with no cleaner. A cleaner inside blocks
    // both of those states but leaves the signs as they were.
    const Case cases[] = {
        {"locked", true, false, false, false, false, true, false, false, false},
        {"free", false, true, false, false, false, false, false, false, true},
        {"occupied", false, false, true, false, false, false, false, true, false},
        {"dirty", false, false, false, true, false, false, true, false, true},
        {"dirty, cleaner inside", false, false, false, true, true, false, true, false, false},
        {"free, cleaner inside", false, true, false, false, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ODA& r = R(1);
        Durum(r, c.kilitli, c.bos, c.dolu, c.kirli);
        // Written in all rows, because they reuse one record and a cleaner from an earlier row
        // would otherwise carry over.
        r.OdadaTemizlikciVar(c.temizlikci);
        Oda* o = OdaObj(1);
        o->LoadData(r, false);
        EXPECT_EQ(o->tahtalar->activeSelf(), c.boards);
        EXPECT_EQ(o->odaTemizleYazisi->activeSelf(), c.cleaning);
        EXPECT_EQ(o->odaDoluYazisi->activeSelf(), c.occupied);
        EXPECT_EQ(o->odaSalonCollider->isTrigger(), c.passable);
        // The object must point at the very record it was given; a copy would miss later changes
        // made through the controller.
        EXPECT_EQ(o->veri(), &r);
    }
}

TEST_F(RoomObject, LoadingADirtyRoomClosesOpenCurtainsUnlessTheRecordSaysOpened) {
    ODA& r = R(1);
    Durum(r, false, false, false, true);
    // The fixture builds the curtains at weight 100, so a record that says opened must leave them
    // there even after half a second.
    r.perdeAcildiMi = true;
    OdaObj(1)->LoadData(r, false);
    engine->Advance(0.5f);
    EXPECT_EQ(Perde(1), 100.0f);

    r.perdeAcildiMi = false;
    OdaObj(1)->LoadData(r, false);
    EXPECT_EQ(Perde(1), 96.0f);  // the first step runs at once
    // The arrow shows as soon as the closing begins, not when it ends.
    EXPECT_TRUE(OdaObj(1)->allPerdeOk[0]->activeSelf());
    engine->Advance(0.5f);  // 25 steps of 0.01 s take at least 25 frames
    EXPECT_EQ(Perde(1), 0.0f);
    EXPECT_EQ(OdaObj(1)->allPerde[1]->GetBlendShapeWeight(0), 0.0f);
}

TEST_F(RoomObject, CurtainsMoveOnlyFromAFullStop) {
    Oda* o = OdaObj(1);
    // 48 stands for a curtain in mid-movement, refused in both directions. The last two rows ask
    // for the state the curtain is already in: opening at 100 and closing at 0.
    const std::pair<float, bool> cases[] = {{48.0f, true}, {48.0f, false}, {100.0f, true}, {0.0f, false}};
    for (auto [w, ac] : cases) {
        SCOPED_TRACE(w);
        for (auto& p : o->allPerde) p->SetBlendShapeWeight(0, w);
        // The two arrows start in opposite states, so a refused call that showed or hid both of
        // them would be noticed.
        o->allPerdeOk[0]->SetActive(true);
        o->allPerdeOk[1]->SetActive(false);
        o->PerdeyiAcKapat(ac);
        engine->Advance(0.5f);
        EXPECT_EQ(Perde(1), w);
        EXPECT_TRUE(o->allPerdeOk[0]->activeSelf());
        EXPECT_FALSE(o->allPerdeOk[1]->activeSelf());
    }
    // Opening from closed hides the arrows and runs 4, 8, ... 100.
    for (auto& p : o->allPerde) p->SetBlendShapeWeight(0, 0.0f);
    o->PerdeyiAcKapat(true);
    EXPECT_EQ(Perde(1), 4.0f);
    EXPECT_FALSE(o->allPerdeOk[0]->activeSelf());
    engine->Advance(0.5f);
    EXPECT_EQ(Perde(1), 100.0f);
}

TEST_F(RoomObject, BedsAreUnmadeAtOnceAndMadeInSteps) {
    Oda* o = OdaObj(1);
    o->YatagiKirlet();  // no bed: nothing to do
    o->YatagiDuzelt();
    // Weight 0 is a made bed and 100 an unmade one.
    esya* bed = YatakEkle(1, 0.0f);
    o->YatagiKirlet();
    EXPECT_EQ(bed->IlkBlendAgirligi(), 100.0f);
    EXPECT_TRUE(bed->ok->activeSelf());
    o->YatagiDuzelt();
    // Making the bed takes its first step of 4 inside the call, so 96 is seen before a frame has
    // run.
    EXPECT_EQ(bed->IlkBlendAgirligi(), 96.0f);
    EXPECT_FALSE(bed->ok->activeSelf());
    // One frame gives one step, 96 to 92, although 1/60 s is longer than a 0.01 s wait.
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(bed->IlkBlendAgirligi(), 92.0f);
    engine->Advance(0.5f);
    EXPECT_EQ(bed->IlkBlendAgirligi(), 0.0f);

    // A bed that was removed is skipped.
    o->YatagiKirlet();
    // The frame between Destroy and YatagiDuzelt matters: the room must meet a bed that is already
    // gone. No expectation follows, since getting through the call and the half second is the
    // check.
    eng::Destroy(bed->gameObject());
    engine->Step(1.0f / 60.0f);
    o->YatagiDuzelt();
    engine->Advance(0.5f);
}

TEST_F(RoomObject, SavedRubbishIsBuiltAtTheRubbishPointAtStart) {
    CopSablonu();
    ODA r = R(2);
    Durum(r, false, false, false, true);
    r.allCopMiktari = 2;
    // The assignment yields the controller's record itself, so LoadData receives that and not the
    // local r, which dies with the test.
    OdaObj(2)->LoadData(R(2) = r, true);
    engine->Advance(0.2f);
    ASSERT_EQ(OdaObj(2)->copler().size(), 2u);
    const glm::vec3 spot = OdaObj(2)->copSpawnPos->transform().position();
    for (const auto& c : OdaObj(2)->copler()) {
        EXPECT_NEAR(glm::distance(c->transform().position(), spot), 0.0f, 1e-4f);
        // The smoke stays where the piece landed.
        EXPECT_EQ(c->GetComponent<cop>()->yesilDumanEfekti->transform().parent(), nullptr);
    }
    // Both views must end empty: the room's own list and the objects in the scene that carry the
    // tag.
    OdaObj(2)->TumCopleriTemizle();
    engine->Advance(0.1f);
    EXPECT_TRUE(OdaObj(2)->copler().empty());
    EXPECT_TRUE(eng::FindGameObjectsWithTag("cop").empty());
}

TEST_F(RoomObject, OnlyThePlayerEnteringMakesTheRoomCurrentAndShowsTheChecklist) {
    ODA& r = R(1);
    Durum(r, false, false, false, true);
    r.perdeAcildiMi = true;
    r.allCopMiktari = 1;
    r.yatakTemizlendiMi = false;
    OdaObj(1)->LoadData(r, false);
    // A child of its own, apart from the fixture's EntryCollider, carries the trigger that reports
    // who walks in.
    auto* entry = roomstest::Child(OdaObj(1)->gameObject(), "EntryTrigger");
    entry->AddComponent<eng::BoxCollider>()->SetTrigger(true);
    entry->AddComponent<OdaGirisi>();

    // The guest has the same mover as the player but not the tag, so the tag is what must keep the
    // room from becoming current.
    auto* guest = engine->scene().CreateGameObject("Guest");
    guest->AddComponent<eng::CharacterMover>();
    engine->Advance(0.1f);
    EXPECT_EQ(dc->islemdekiOda, nullptr);
    EXPECT_EQ(pnlRect->anchoredPosition.y, CopTorbasiPNL::kGizliY);
    eng::Destroy(guest);

    auto* player = engine->scene().CreateGameObject("Player");
    player->tag = "Player";
    // Starts outside and spends 0.1 s there, so that the later move to the origin is a real entry.
    player->transform().SetPosition({5, 0, 0});
    player->AddComponent<eng::CharacterMover>();
    engine->Advance(0.1f);
    player->transform().SetPosition({0, 0, 0});
    engine->Advance(0.5f);
    ASSERT_EQ(dc->islemdekiOda, &R(1));
    EXPECT_EQ(pnlRect->anchoredPosition.y, 0.0f);
    // The checklist mirrors the record set above: open curtains fill their mark, while one piece
    // of rubbish and an uncleaned bed leave theirs at 0.
    EXPECT_EQ(checklist->perdeOk->fillAmount, 1.0f);
    EXPECT_EQ(checklist->copOk->fillAmount, 0.0f);
    EXPECT_EQ(checklist->yatakOk->fillAmount, 0.0f);
}

}  // namespace
