// Targeting: the two ray tables, the layer mask, the door reach, taps, the outline, door timing.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "game/player/Etkilesim.h"
#include "game/bar/Kasa.h"
#include "game/player/Move.h"
#include "game/player/Outline.h"
#include "game/rooms/Kapi.h"
#include "game/rooms/RoomsFixture.h"

namespace {

using roomstest::Child;

// Fixture for the targeting tests. It adds to RoomsFixture a player with a main camera as its
// child, looking along +Z, and the UI objects whose scale and text are checked. A test places
// boxes with Koy, steps frames with Kare, then reads the target from et.
class Targeting : public roomstest::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        Kur(3, [](UIKontrol& u) {
            auto* s = u.gameObject()->scene();
            u.odaSatinAlBTN = s->CreateGameObject("odaSatinAlBTN", &u.transform());
            u.odaSatinAlBTNMiktar_txt = Child(u.odaSatinAlBTN.get(), "Miktar")->AddComponent<eng::Text>();
            u.odaSatinAlBTNyildiz_txt = Child(u.odaSatinAlBTN.get(), "Yildiz")->AddComponent<eng::Text>();
            u.cleanBTN = s->CreateGameObject("cleanBTN", &u.transform());
        });
        player = engine->scene().CreateGameObject("Player");
        player->tag = "Player";
        // Layer 8 is one of those left out of the default ray mask, so a ray starting at the
        // camera ignores objects on the player's own layer.
        player->SetLayer(8);
        auto* camObj = Child(player, "Camera");
        camObj->tag = eng::Camera::kMainCameraTag;
        camObj->AddComponent<eng::Camera>();
        et = player->AddComponent<Etkilesim>();
        engine->Step(1.0f / 60.0f);
    }
    // A thin box whose near face is `d` units down the view ray (which starts on the near plane).
    eng::GameObject* Koy(const std::string& tag, int layer, float d, float x = 0.0f) {
        // The running number keeps object names distinct. Targeting is tested by tag, so the tag
        // is set separately without it.
        auto* go = engine->scene().CreateGameObject(tag + std::to_string(nesneSayisi++));
        go->tag = tag;
        go->SetLayer(layer);
        // The near plane lies at 0.05 and half the box thickness is 0.01. For d = 2 the centre
        // goes to 2.06 and the near face to 2.05, exactly 2 units along the ray.
        go->transform().SetPosition({x, 0.0f, 0.05f + d + 0.01f});
        // The box reaches 0.3 to either side, so one placed at x = 1.2 spans 0.9 to 1.5 and stays
        // clear of the view centre.
        go->AddComponent<eng::BoxCollider>()->SetSize({0.6f, 0.6f, 0.02f});
        return go;
    }
    void Kare() { engine->Step(1.0f / 60.0f); }
    // Press and release fall in separate frames, so a tap costs two frames and the targeting runs
    // in both of them.
    void Dokun(glm::vec2 px) {
        auto& in = eng::InputSystem::Get();
        in.PushFingerDown(7, px);
        Kare();
        in.PushFingerUp(7, px);
        Kare();
    }
    // The buttons are shown and hidden by scale, not by activation: 1 means shown and 0 hidden.
    float Olcek(const eng::Ref<eng::GameObject>& o) const { return o->transform().localScale().x; }
    bool Outlined(eng::GameObject* go) const { return go->GetComponent<Outline>() != nullptr; }
    // Writes through a reference into dc->allOda, so the change holds for the live room until
    // something overwrites it. The flags not named here keep their values.
    void Oda(int i, bool kilitli, bool bos, bool kirli) {
        ODA& r = dc->allOda[i];
        r.odaKilitli = kilitli;
        r.odaBos = bos;
        r.odaKirli = kirli;
    }
    // Makes a door on layer 11, which the default mask lets the ray hit. An odaID of -1 gives a
    // door that belongs to no room.
    eng::GameObject* Kapisi(int odaID, float d) {
        auto* k = Koy("door", 11, d);
        k->AddComponent<Kapi>()->odaID = odaID;
        return k;
    }

    eng::GameObject* player = nullptr;
    Etkilesim* et = nullptr;
    int nesneSayisi = 0;
};

TEST_F(Targeting, DefaultMaskSkipsLayersZeroEightNineTenAndTwentyTwo) {
    Kare();
    // A set bit means the ray can hit that layer. The five cleared bits add up to 0x400701, so the
    // mask is 0xFFBFF8FE.
    EXPECT_EQ(et->ignoreLayerMask, ~((1u << 0) | (1u << 8) | (1u << 9) | (1u << 10) | (1u << 22)));
    // Layers 11 and 12 are the counter-check: there the untagged box stops the ray at 1 unit, and
    // the crate at 2 units behind it is not found.
    for (int layer : {0, 8, 9, 10, 22, 11, 12}) {
        SCOPED_TRACE(layer);
        auto* blocker = Koy("Untagged", layer, 1.0f);
        auto* crate = Koy("kasa", 11, 2.0f);
        Kare();
        const bool passes = layer == 0 || layer == 8 || layer == 9 || layer == 10 || layer == 22;
        EXPECT_EQ(et->islemdekiNesne.get(), passes ? crate : nullptr);
        eng::Destroy(blocker);
        eng::Destroy(crate);
        // Two frames pass after the removal, so the next layer starts without the old boxes in
        // view and without the old crate as target.
        Kare();
        Kare();
    }
}

TEST_F(Targeting, ViewCentreTableByTag) {
    struct Case {
        const char* tag;
        bool inRoom;
        bool dirty;
        bool targeted;
    };
    // Rubbish counts as a target inside the dirty room and not outside a room. Furniture needs a
    // room too, but a clean one, unless it is a bed, which the next test covers.
    const Case cases[] = {
        {"kasa", false, false, true},     {"Kamyon", false, false, true},  {"copKovasiDisari", false, false, true},
        {"perde", false, false, true},    {"siparisPC", false, false, true}, {"dolap", false, false, true},
        {"kutu", false, false, true},     {"odul", false, false, true},    {"Untagged", false, false, false},
        {"cop", false, false, false},     {"cop", true, true, true},       {"esya", false, false, false},
        {"esya", true, false, true},      {"esya", true, true, false},  // not a bed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " in room " << c.inRoom << " dirty " << c.dirty);
        Oda(1, false, !c.dirty, c.dirty);
        if (c.inRoom)
            dc->IslemdekiOdayiAta(1);
        else
            dc->islemdekiOda = nullptr;
        auto* go = Koy(c.tag, 11, 2.0f);
        Kare();
        // Target, ray hit, name and outline have to agree. The name holds the tag, not the
        // numbered object name, and is empty when nothing is targeted.
        EXPECT_EQ(et->islemdekiNesne.get(), c.targeted ? go : nullptr);
        EXPECT_EQ(et->raycastEsya.get(), c.targeted ? go : nullptr);
        EXPECT_EQ(et->islemdekiNesneninAdi, c.targeted ? c.tag : "");
        EXPECT_EQ(Outlined(go), c.targeted);
        eng::Destroy(go);
        Kare();
        Kare();
        EXPECT_EQ(et->islemdekiNesne.get(), nullptr);  // nothing in view: released
    }
}

TEST_F(Targeting, InADirtyRoomOnlyBedsAreTargeted) {
    Oda(1, false, false, true);
    dc->IslemdekiOdayiAta(1);
    // The weight of 100 makes this an unmade bed; the tapping test further down shows that 96 does
    // not count as one.
    esya* bed = YatakEkle(1, 100.0f);
    bed->transform().SetPosition({0, 0, 2.2f});
    Kare();  // ray casts see the move from the next physics step
    Kare();
    EXPECT_EQ(et->islemdekiNesne.get(), bed->gameObject());
}

TEST_F(Targeting, ReceptionComputerFollowsTheTutorialStep) {
    // Step 8 still refuses and step 9 is the first listed one to accept, which pins the boundary;
    // -1 accepts as well.
    const std::pair<int, bool> cases[] = {{0, false}, {8, false}, {9, true}, {-1, true}};
    auto* pc = Koy("pc", 11, 2.0f);
    for (auto [no, targeted] : cases) {
        SCOPED_TRACE(no);
        // The same computer stays in view for all rows, so the target is dropped by hand to make
        // every row decide afresh.
        et->IslemdekiNesneyiBosalt();
        eng::Prefs::SetInt(TutorialKontrol::kTutorialNo, no);
        Kare();
        EXPECT_EQ(et->islemdekiNesne.get(), targeted ? pc : nullptr);
    }
}

TEST_F(Targeting, LockedDoorShowsTheBuyButtonOnlyAtTheRightTutorialStep) {
    struct Case {
        int tutorialNo;  // 99: key absent
        int odaID;
        bool shown;
    };
    // With -1 both rooms are offered. Step 5 offers room 0 but not room 1, while step 4 and a
    // missing key offer nothing even for room 0.
    const Case cases[] = {{-1, 1, true}, {-1, 0, true}, {5, 0, true}, {5, 1, false}, {99, 0, false}, {4, 0, false}};
    dc->allOdaDegeri[1].paraDegeri = 777;  // room 1 costs the remote 100 whatever the scene says
    // Unlike the price, the star count is taken from this data: the label has to read 2 at the end
    // of the test.
    dc->allOdaDegeri[1].yildizDegeri = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tutorialNo << " room " << c.odaID);
        // The row before stored 5, under which room 0 would be offered, so the key has to be
        // removed for the default to apply.
        if (c.tutorialNo == 99)
            eng::Prefs::DeleteKey(TutorialKontrol::kTutorialNo);
        else
            eng::Prefs::SetInt(TutorialKontrol::kTutorialNo, c.tutorialNo);
        // 3 units is twice the distance at which doors open, so the offer to buy comes from the
        // longer view ray and not from the door reach.
        auto* door = Kapisi(c.odaID, 3.0f);
        Kare();
        EXPECT_EQ(Olcek(ui->odaSatinAlBTN), c.shown ? 1.0f : 0.0f);
        EXPECT_EQ(et->islemdekiNesne.get(), c.shown ? door : nullptr);
        if (c.shown) {
            // The UI keeps the door on offer, so the buy button and the target refer to the same
            // object.
            EXPECT_EQ(ui->islemdekiKapi.get(), door);
        }
        eng::Destroy(door);
        Kare();
        Kare();
        EXPECT_EQ(Olcek(ui->odaSatinAlBTN), 0.0f);
    }
    eng::Prefs::SetInt(TutorialKontrol::kTutorialNo, -1);
    // The label must show $100 although the scene data was set to 777 above.
    Kapisi(1, 3.0f);
    Kare();
    EXPECT_EQ(ui->odaSatinAlBTNMiktar_txt->text, "$100");
    EXPECT_EQ(ui->odaSatinAlBTNyildiz_txt->text, "2");
}

TEST_F(Targeting, TurningFromAnOutlinedCrateToAnUnlockedDoorKeepsTheCrate) {
    auto* crate = Koy("kasa", 11, 3.0f);
    Kare();
    ASSERT_EQ(et->islemdekiNesne.get(), crate);
    // An occupied room's door comes between: it neither opens nor offers anything.
    Oda(1, false, false, false);
    // With this the room is neither locked, free nor dirty, but occupied. The door stands at 2
    // units, in front of the crate at 3 and hiding it, yet it does not release the crate either.
    dc->allOda[1].odaDolu = true;
    Kapisi(1, 2.0f);
    Kare();
    Kare();
    EXPECT_EQ(et->islemdekiNesne.get(), crate);
    EXPECT_TRUE(Outlined(crate));
    EXPECT_EQ(Olcek(ui->odaSatinAlBTN), 0.0f);
}

TEST_F(Targeting, TheOutlineChangesOnlyWithTheTarget) {
    auto* a = Koy("kasa", 11, 2.0f);
    // Koy gives the box a collider alone, and the outline flag checked below lives on the
    // renderer.
    a->AddComponent<eng::MeshRenderer>();
    Kare();
    // The pointer is kept so that later frames can be checked for the very same component, not
    // just for one of its type.
    Outline* first = a->GetComponent<Outline>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(a->GetComponent<eng::MeshRenderer>()->outline);
    Kare();
    Kare();
    EXPECT_EQ(a->GetComponent<Outline>(), first);  // not re-added every frame
    // At x = 4 the box spans 3.7 to 4.3 and leaves the view centre. Losing the target must remove
    // the component and clear the renderer's flag as well.
    a->transform().SetPosition({4, 0, 2});
    Kare();
    Kare();
    EXPECT_EQ(a->GetComponent<Outline>(), nullptr);
    EXPECT_FALSE(a->GetComponent<eng::MeshRenderer>()->outline);
}

TEST_F(Targeting, ATapActsOnlyWhileSomethingIsTargeted) {
    auto* carry = Child(player, "CarryPoint");
    et->playerinKucagi = carry;
    auto* crateObj = Koy("kasa", 11, 2.0f, 1.2f);  // on screen, off the view centre
    auto* crate = crateObj->AddComponent<Kasa>();
    Kare();
    // The tap point is where the crate's centre appears on screen, so a ray through the finger
    // meets the crate while the centre ray misses it.
    const glm::vec2 at = glm::vec2(eng::Camera::main()->WorldToScreenPoint(crateObj->transform().position()));
    ASSERT_EQ(et->islemdekiNesne.get(), nullptr);
    Dokun(at);
    EXPECT_EQ(et->islemdekiKasa.get(), nullptr);

    Koy("perde", 11, 3.0f);  // now something is current
    Kare();
    ASSERT_NE(et->islemdekiNesne.get(), nullptr);
    // The same tap now works, and it takes the crate under the finger, not the curtain that is the
    // current target. Having a target opens the gate; the finger chooses the object.
    Dokun(at);
    EXPECT_EQ(et->islemdekiKasa.get(), crate);
    // 0.6 seconds is enough for the crate to reach the hand. By then it is a child of the carry
    // point and within a thousandth of a unit of it.
    engine->Advance(0.6f);
    EXPECT_EQ(crateObj->transform().parent(), &carry->transform());
    EXPECT_NEAR(glm::distance(crateObj->transform().position(), carry->transform().position()), 0.0f, 1e-3f);
}

TEST_F(Targeting, TappingBedsCurtainsAndRubbish) {
    Oda(1, false, false, true);
    ODA& r = dc->allOda[1];
    r.allCopMiktari = 1;
    r.perdeAcildiMi = false;
    r.yatakTemizlendiMi = false;
    // Taps are ignored without a target, so this curtain straight ahead keeps one current while
    // the rubbish at x = -1 and the bed at x = 1 are tapped.
    Koy("perde", 11, 4.0f);  // the current target
    Kare();
    auto tapOn = [&](eng::GameObject* go) {
        Dokun(glm::vec2(eng::Camera::main()->WorldToScreenPoint(go->transform().position())));
    };
    // Outside any room rubbish taps do nothing; curtains and beds need a room as well.
    auto* rubbish = Koy("cop", 11, 2.0f, -1.0f);
    tapOn(rubbish);
    EXPECT_EQ(dc->allOda[1].allCopMiktari, 1);

    dc->IslemdekiOdayiAta(1);
    esya* bed = YatakEkle(1, 96.0f);
    bed->transform().SetPosition({1.0f, 0.0f, 2.2f});
    Kare();
    // A weight of 96 leaves the bed flag alone, and the same tap at 100 sets it, so a near miss
    // does not count.
    tapOn(bed->gameObject());  // not exactly 100: not an unmade bed
    EXPECT_FALSE(dc->allOda[1].yatakTemizlendiMi);
    bed->BlendAgirligi(100.0f);
    tapOn(bed->gameObject());
    EXPECT_TRUE(dc->allOda[1].yatakTemizlendiMi);

    // The same rubbish that was ignored outside the room now counts: the room's total goes from 1
    // to 0 and the object is gone a frame later.
    tapOn(rubbish);
    EXPECT_EQ(dc->allOda[1].allCopMiktari, 0);
    Kare();
    EXPECT_EQ(eng::FindWithTag("cop"), nullptr);
}

TEST_F(Targeting, DoorsOpenFromOnePointFiveUnitsButNotOnePointSix) {
    struct Case {
        const char* name;
        int odaID;
        bool kilitli, bos, kirli, temizlikci;
        float d;
        bool opens;
    };
    // Free and dirty rooms open, but a cleaner inside keeps a dirty one shut. The first two rows
    // differ just in distance and pin the reach between 1.5 and 1.6.
    const Case cases[] = {
        {"free at 1.5", 1, false, true, false, false, 1.5f, true},
        {"free at 1.6", 1, false, true, false, false, 1.6f, false},
        {"dirty", 1, false, false, true, false, 1.0f, true},
        {"dirty, cleaner inside", 1, false, false, true, true, 1.0f, false},
        {"locked", 1, true, false, false, false, 1.0f, false},
        {"no room", -1, false, false, false, false, 1.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // -1 is no valid index into allOda, so the row without a room must skip the state setup.
        if (c.odaID >= 0) {
            Oda(c.odaID, c.kilitli, c.bos, c.kirli);
            // Set in every row with a room, false included, so the cleaner of one row does not
            // linger into the next.
            dc->allOda[c.odaID].OdadaTemizlikciVar(c.temizlikci);
        }
        auto* door = Kapisi(c.odaID, c.d);
        Kare();
        // Opening turns the collider into a trigger within the same frame, before the leaf has
        // swung, so this flag tells whether the door opened.
        EXPECT_EQ(door->GetComponent<eng::Collider>()->isTrigger(), c.opens);
        eng::Destroy(door);
        Kare();
    }
}

TEST_F(Targeting, ADoorOpensOverASecondAndIsSolidAgainAfterFour) {
    auto* door = Kapisi(-1, 1.0f);
    // A quarter turn about the vertical. The angle measured below has no sign, so a fully open
    // door reads 90 and not -90.
    door->GetComponent<Kapi>()->kapiAcilmaAcisi = {0, -90, 0};
    Kare();  // opens on this frame
    auto* col = door->GetComponent<eng::Collider>();
    ASSERT_TRUE(col->isTrigger());
    player->transform().SetPosition({10, 0, 0});  // walk away: no second opening
    // How far the door stands open, in degrees.
    auto open = [&] { return glm::degrees(glm::angle(door->transform().localRotation())); };
    // Times add up from the opening frame: 0.5, 1.05, 2.95, 3.55, 3.95 and 4.05 seconds. The
    // bounds in mid-swing are wide because the shape of the motion is not fixed here.
    engine->Advance(0.5f);
    EXPECT_GT(open(), 10.0f);  // on its way
    EXPECT_LT(open(), 85.0f);
    engine->Advance(0.55f);
    EXPECT_NEAR(open(), 90.0f, 0.5f);
    engine->Advance(1.9f);  // 2.95 s: still open
    EXPECT_NEAR(open(), 90.0f, 0.5f);
    engine->Advance(0.6f);  // 3.55 s: closing
    EXPECT_LT(open(), 85.0f);
    EXPECT_GT(open(), 5.0f);
    // The door can still be walked through while it swings back; it turns solid once the four
    // seconds are over.
    EXPECT_TRUE(col->isTrigger());
    engine->Advance(0.4f);  // 3.95 s
    EXPECT_TRUE(col->isTrigger());
    engine->Advance(0.1f);  // 4.05 s
    EXPECT_FALSE(col->isTrigger());
    EXPECT_NEAR(open(), 0.0f, 0.5f);
}

TEST_F(Targeting, PlacingOrTheComputerSuspendsTargeting) {
    auto* crate = Koy("kasa", 11, 2.0f);
    Kare();
    ASSERT_EQ(et->islemdekiNesne.get(), crate);
    // The crate is still straight ahead, so the flag alone has to drop the target, the ray hit and
    // the outline.
    et->isPCBakiliyor = true;
    Kare();
    EXPECT_EQ(et->islemdekiNesne.get(), nullptr);
    EXPECT_EQ(et->raycastEsya.get(), nullptr);
    EXPECT_FALSE(Outlined(crate));
}

}  // namespace

namespace {

TEST_F(Targeting, TheOrderComputerButtonWalksToItOnceAndStopsWalking) {
    auto* move = player->AddComponent<Move>();
    et->move = move;
    auto* spot = engine->scene().CreateGameObject("siparisVermeYeri");
    spot->transform().SetPosition({2, 0, 1});
    et->siparisVermeYeri = spot;
    // The call comes before the order computer exists, so a button press without a target must
    // leave the walking state untouched.
    et->SiparisPCBTN();  // nothing targeted: refused
    EXPECT_FALSE(move->isSiparisVeriliyor);

    Koy("siparisPC", 11, 2.0f);
    Kare();
    // The button works from the current target, which is why a frame has to run after the computer
    // is placed.
    et->SiparisPCBTN();
    EXPECT_TRUE(move->isSiparisVeriliyor);
    EXPECT_TRUE(move->Suspended());
    engine->Advance(0.6f);
    EXPECT_NEAR(glm::distance(player->transform().position(), glm::vec3(2, 0, 1)), 0.0f, 1e-3f);
    et->SiparisEkraninaBakma();
    EXPECT_FALSE(move->isSiparisVeriliyor);
}

}  // namespace
