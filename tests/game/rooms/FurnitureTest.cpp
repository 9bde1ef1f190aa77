/*
 * Checks furniture from the bag to the room and back. The surface rules are tested as plain
 * functions; the other tests use a small hand-built scene with a HUD, a player and a room panel.
 * Aday makes a candidate piece, the HUD handlers then place, turn or cancel it, and the results
 * are read from the room record, the bag lists and the controls' scale. Placing writes to the
 * current room, which SetUp sets to room 0, while taking back goes by the piece's own room.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "game/player/Etkilesim.h"
#include "game/rooms/OdaBilgisiPNL.h"
#include "game/rooms/Performans.h"
#include "game/rooms/RoomsFixture.h"

using namespace roomstest;

namespace {

TEST(PlacementRules, TargetFollowAndBlockingPerSurface) {
    EXPECT_EQ(esya::HedefTag(EsyaYeri::zemin, EsyaUstuYeri::hayir), "zemin");
    EXPECT_EQ(esya::HedefTag(EsyaYeri::zemin, EsyaUstuYeri::evet), "ustesyazemin");
    EXPECT_EQ(esya::HedefTag(EsyaYeri::zeminwc, EsyaUstuYeri::hayir), "zeminwc");
    EXPECT_EQ(esya::HedefTag(EsyaYeri::duvar, EsyaUstuYeri::hayir), "duvar");
    EXPECT_EQ(esya::HedefTag(EsyaYeri::tavan, EsyaUstuYeri::hayir), "tavan");

    // Following and blocking are separate answers. A floor piece over "zeminwc" gives true for
    // both: it moves there with the pointer but cannot be placed. A wall piece over "zemin" gives
    // false for both, so the floor neither attracts nor blocks it.
    struct Case {
        const char* hedef;
        const char* tag;
        bool takip;
        bool engel;
    } cases[] = {
        {"zemin", "zemin", true, false},          {"zemin", "zeminwc", true, true},
        {"zemin", "esya", false, true},           {"zemin", "duvar", false, true},
        {"zemin", "copKovasi", false, true},      {"zeminwc", "zemin", true, true},
        {"zeminwc", "zeminwc", true, false},      {"ustesyazemin", "zemin", true, false},
        {"ustesyazemin", "zeminwc", true, true},  {"ustesyazemin", "ustesyazemin", true, false},
        {"duvar", "duvar", true, false},          {"duvar", "zemin", false, false},
        {"duvar", "esya", false, true},           {"tavan", "esya", false, false},
        {"tavan", "tavan", true, false},          {"tavan", "zemin", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(esya::TakipEder(c.hedef, c.tag), c.takip) << c.hedef << " / " << c.tag;
        EXPECT_EQ(esya::EngellerMi(c.hedef, c.tag), c.engel) << c.hedef << " / " << c.tag;
    }
}

// Room 0 unlocked and entered, the placement controls and the room panel in the HUD, a player with
// a camera looking down +z.
class FurnitureTest : public RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        // The callback fills in the controls these tests read, which the shared setup leaves to
        // its caller.
        Kur(4, [](UIKontrol& u) {
            auto* s = u.gameObject()->scene();
            for (const char* n : {"YerlestirBTN", "AciSlider"})
                u.yerlestir_and_slider.emplace_back(s->CreateGameObject(n, &u.transform()));
            u.esyaAciBTN = s->CreateGameObject("esyaAciBTN", &u.transform());
            u.placingHides.emplace_back(s->CreateGameObject("BagBTN", &u.transform()));
            u.aciSlider = s->CreateGameObject("Slider", &u.transform())->AddComponent<eng::Slider>();
            u.aciSlider->minValue = 0.0f;
            u.aciSlider->maxValue = 360.0f;
            u.esyayiGeriAlBTN = s->CreateGameObject("esyayiGeriAlBTN", &u.transform());
            u.tuvaleteYerlestirInfo = s->CreateGameObject("tuvaleteYerlestirInfo", &u.transform());
            // Controls are shown and hidden by scale, not by the active flag. Starting at zero
            // means that a later scale of 1 proves the candidate brought them up.
            for (const auto& c : u.yerlestir_and_slider) c->transform().SetLocalScale(glm::vec3(0.0f));
            u.tuvaleteYerlestirInfo->transform().SetLocalScale(glm::vec3(0.0f));
            u.esyaAciBTN->transform().SetLocalScale(glm::vec3(0.0f));
        });
        auto* player = engine->scene().CreateGameObject("Player");
        auto* cam = Child(player, "Camera");
        cam->tag = eng::Camera::kMainCameraTag;
        cam->AddComponent<eng::Camera>();
        et = player->AddComponent<Etkilesim>();
        auto* pnl = engine->scene().CreateGameObject("OdaBilgisiPNL");
        bilgi = pnl->AddComponent<OdaBilgisiPNL>();
        bilgi->OdaBilgisiEsyaYokPNL = Child(pnl, "Missing")->AddComponent<eng::RectTransform>();
        bilgi->OdaBilgisiEsyaTamPNL = Child(pnl, "Complete")->AddComponent<eng::RectTransform>();
        bilgi->ortaKisim = Child(pnl, "Middle")->AddComponent<eng::RectTransform>();
        bilgi->degerTam_txt = Child(pnl, "Price")->AddComponent<eng::Text>();
        bilgi->yatakOk = Child(pnl, "BedTick")->AddComponent<eng::Image>();
        bilgi->klozetOk = Child(pnl, "ToiletTick")->AddComponent<eng::Image>();
        engine->Step(1.0f / 60.0f);
        // Rooms 0 to 3 are opened because the tests put pieces in rooms other than the current
        // one.
        for (int i = 0; i < 4; ++i) {
            dc->allOda[i].odaKilitli = false;
            dc->allOda[i].odaBos = true;
        }
        dc->IslemdekiOdayiAta(0);
        // Starts as true so that the tests can see it drop while a candidate exists and return
        // after placing or cancelling.
        ui->cantadakiButonTiklanirligi = true;
    }

    // A fresh piece as the bag button creates it, made the candidate.
    esya* Aday(int32_t id, EsyaYeri yer = EsyaYeri::zemin) {
        auto* go = engine->scene().CreateGameObject("Piece");
        go->AddComponent<eng::BoxCollider>();
        auto* mr = go->AddComponent<eng::MeshRenderer>();
        // A colour unlike the green and red tints, so that a restored look can be told from a
        // leftover tint.
        mr->material.color = glm::vec4(0.4f, 0.3f, 0.2f, 1.0f);
        auto* e = go->AddComponent<esya>();
        // The surface, id and stars are set before SetTransparency, because the tests read the
        // target tag, tint and controls straight after this helper returns, with no frame in
        // between.
        e->esyaYeri = yer;
        e->SetID(id);
        e->SetYildizDegeri(katalog->allEsya[id].yildizDegeri);
        e->SetTransparency();
        return e;
    }
    // A placed piece of room `oda` at `p`, stored in that room's record as placement stores it.
    esya* Yerlesik(int32_t oda, int32_t id, glm::vec3 p) {
        auto* go = engine->scene().CreateGameObject("esya");
        go->tag = "esya";
        go->transform().SetPosition(p);
        go->AddComponent<eng::MeshRenderer>();
        auto* e = go->AddComponent<esya>();
        e->SetID(id);
        e->SetOdaID(oda, false);
        ODA& r = dc->allOda[oda];
        // The four lists are parallel: index i in each describes the same piece. Adding to one
        // without the others would pair a piece with another's position or rotation.
        r.allEsyaID.push_back(id);
        r.allEsyaOrderID.push_back(-1);
        r.allEsyaPosition.push_back(p);
        // glm::quat takes w first, so this is the identity rotation.
        r.allEsyaRotation.push_back(glm::quat(1, 0, 0, 0));
        return e;
    }
    // Supplies a tagged collider to hand straight to the trigger handlers, so the contact tests do
    // not depend on physics finding an overlap.
    eng::Collider* Engel(const char* tag) {
        auto* go = engine->scene().CreateGameObject(tag);
        go->tag = tag;
        return go->AddComponent<eng::BoxCollider>();
    }
    float Olcek(const eng::Ref<eng::GameObject>& o) const { return o->transform().localScale().x; }
    // Turns the forward axis and measures its heading, which avoids the ambiguity of Euler angles.
    // A quarter turn maps +z to (1, 0, 0), and atan2(1, 0) gives 90. Half a turn may come out as
    // 180 or -180, so callers compare its absolute value.
    float YAcisi(const esya* e) const {
        const glm::vec3 f = e->transform().localRotation() * glm::vec3(0, 0, 1);
        return glm::degrees(std::atan2(f.x, f.z));
    }

    Etkilesim* et = nullptr;
    OdaBilgisiPNL* bilgi = nullptr;
};

TEST_F(FurnitureTest, PlacingStoresThePieceTakesItFromTheBagAndRecomputesStars) {
    // The two bag lists are parallel as well: item 3 has order id 5 and item 2 has -1. Placing
    // must remove one entry and leave item 2.
    dc->playerVeri.allCantaEsyaID = {3, 2};
    dc->playerVeri.allCantaEsyaOrderID = {5, -1};
    // Read before placing, since the check below expects the old total plus the stars of item 3.
    const int32_t yildiz = dc->playerVeri.otelPuanYildiz;
    esya* e = Aday(3);
    auto* mr = e->GetComponent<eng::MeshRenderer>();
    EXPECT_EQ(e->gameObject()->name, esya::kAdayAdi);
    EXPECT_TRUE(mr->material.transparent);
    EXPECT_FLOAT_EQ(mr->material.color.a, esya::kSeffaflik);
    EXPECT_EQ(glm::vec3(mr->material.color), glm::vec3(0, 1, 0));
    EXPECT_TRUE(e->GetComponent<eng::BoxCollider>()->isTrigger());
    EXPECT_NE(e->GetComponent<eng::Rigidbody>(), nullptr);
    EXPECT_EQ(Olcek(ui->yerlestir_and_slider[0]), 1.0f);
    EXPECT_EQ(Olcek(ui->esyaAciBTN), 1.0f) << "floor items turn";
    EXPECT_FALSE(ui->cantadakiButonTiklanirligi);

    // No floor exists in this scene for the piece to follow, so the test moves it by hand to a
    // position it can recognise in the record.
    e->transform().SetPosition({1.0f, 0.0f, 2.0f});
    ui->YerlestirBTN();

    EXPECT_EQ(e->gameObject()->name, "esya");
    EXPECT_FALSE(e->isYeniEklendi());
    EXPECT_FALSE(e->GetComponent<eng::BoxCollider>()->isTrigger());
    EXPECT_EQ(mr->material.color, glm::vec4(0.4f, 0.3f, 0.2f, 1.0f)) << "its own look is back";
    const ODA f = Dosya(0);
    ASSERT_EQ(f.allEsyaID, (std::vector<int32_t>{3}));
    EXPECT_EQ(f.allEsyaPosition[0], glm::vec3(1.0f, 0.0f, 2.0f));
    // The bag entry carried 5, yet the placed piece is stored with -1: the order id does not
    // travel into the room.
    EXPECT_EQ(f.allEsyaOrderID, (std::vector<int32_t>{-1}));
    EXPECT_EQ(dc->playerVeri.allCantaEsyaID, (std::vector<int32_t>{2}));
    EXPECT_EQ(dc->playerVeri.otelPuanYildiz, yildiz + katalog->allEsya[3].yildizDegeri);
    ASSERT_EQ(Olaylar("item_placed").size(), 1u);
    EXPECT_EQ(Olcek(ui->yerlestir_and_slider[0]), 0.0f);
    EXPECT_TRUE(ui->cantadakiButonTiklanirligi);
}

TEST_F(FurnitureTest, RedCandidateIsNotPlacedUntilTheBlockingContactEnds) {
    dc->playerVeri.allCantaEsyaID = {3};
    dc->playerVeri.allCantaEsyaOrderID = {-1};
    esya* e = Aday(3);
    auto* mr = e->GetComponent<eng::MeshRenderer>();
    eng::Collider* wc = Engel("zeminwc");
    eng::Collider* zemin = Engel("zemin");

    // The permitted floor is reported first, so the red state after the next contact can be put
    // down to "zeminwc" alone.
    e->OnTriggerStay(*zemin);
    EXPECT_TRUE(e->YerlestirilebilirMi()) << "its own floor never blocks";
    e->OnTriggerStay(*wc);
    EXPECT_FALSE(e->YerlestirilebilirMi());
    EXPECT_EQ(glm::vec3(mr->material.color), glm::vec3(1, 0, 0));
    ui->YerlestirBTN();
    EXPECT_TRUE(e->isYeniEklendi()) << "the place button ignores a red candidate";
    EXPECT_TRUE(Dosya(0).allEsyaID.empty());

    // Only the blocking contact ends. The floor contact never gets an exit, which shows that
    // turning green again does not require being free of all contacts.
    e->OnTriggerExit(*wc);
    EXPECT_TRUE(e->YerlestirilebilirMi());
    EXPECT_EQ(glm::vec3(mr->material.color), glm::vec3(0, 1, 0));
    ui->YerlestirBTN();
    EXPECT_FALSE(e->isYeniEklendi());
}

TEST_F(FurnitureTest, CancelLeavesTheBagAndTurnAndSliderSetTheYAngle) {
    dc->playerVeri.allCantaEsyaID = {3};
    dc->playerVeri.allCantaEsyaOrderID = {-1};
    esya* e = Aday(3);
    ui->EsyaAciBTN();
    ui->EsyaAciBTN();
    // Each press turns the piece by 45 degrees, so two presses give 90 and the four in total give
    // 180.
    EXPECT_NEAR(YAcisi(e), 90.0f, 1e-3f);
    for (int i = 0; i < 2; ++i) ui->EsyaAciBTN();
    EXPECT_NEAR(std::abs(YAcisi(e)), 180.0f, 1e-3f) << "turns go on past 90";
    ui->aciSlider->SetValue(30.0f);
    // The slider sets an absolute angle: from 180 the piece goes to 30, not to 210.
    ui->EsyaAciSlider();
    EXPECT_NEAR(YAcisi(e), 30.0f, 1e-3f);

    // The bag button, inert while placing, makes room for the place controls and comes back after.
    ASSERT_FALSE(ui->placingHides.empty());
    eng::GameObject* canta = ui->placingHides[0].get();
    ASSERT_NE(canta, nullptr);
    EXPECT_EQ(canta->transform().localScale().x, 0.0f);

    ui->YerlestirIPTALBTN();
    // A frame passes before the lookup, so the candidate need not vanish inside the cancel call
    // itself.
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(eng::Find(esya::kAdayAdi), nullptr);
    EXPECT_EQ(canta->transform().localScale().x, 1.0f);
    // Cancelling has nothing to give back, because a piece leaves the bag on placing, not on
    // becoming a candidate.
    EXPECT_EQ(dc->playerVeri.allCantaEsyaID, (std::vector<int32_t>{3}));
    EXPECT_TRUE(ui->cantadakiButonTiklanirligi);
}

TEST_F(FurnitureTest, WallItemsHangOnlyOnMarkedWallsAndTakeTheirRotation) {
    auto wall = [&](const char* name, float x, bool marked) {
        auto* go = engine->scene().CreateGameObject(name);
        go->tag = "duvar";
        go->SetLayer(3);
        go->transform().SetPosition({x, 0.0f, 5.0f});
        // The box is 0.1 thick around z = 5, which puts the face towards the camera at 4.95, the
        // depth expected of the hung piece.
        go->AddComponent<eng::BoxCollider>()->SetSize({4.0f, 4.0f, 0.1f});
        // The wall object itself is not rotated, so a piece that ends at 90 degrees must have
        // taken the angle from this field.
        if (marked) go->AddComponent<duvar>()->EsyaYerlesmeAcisi = glm::vec3(0.0f, 90.0f, 0.0f);
        return go;
    };
    eng::GameObject* plain = wall("PlainWall", 0.0f, false);
    esya* e = Aday(2, EsyaYeri::duvar);
    EXPECT_EQ(Olcek(ui->esyaAciBTN), 0.0f) << "wall items do not turn";
    const glm::vec3 start = e->transform().position();
    engine->Advance(0.3f);
    EXPECT_EQ(e->transform().position(), start) << "an unmarked wall is not a place";

    // The plain wall goes first and the marked one takes the same place, so the mark is the one
    // difference between the two halves of the test.
    eng::Destroy(plain);
    wall("MarkedWall", 0.0f, true);
    engine->Advance(0.3f);
    EXPECT_NEAR(e->transform().position().z, 4.95f, 0.02f);
    EXPECT_NEAR(YAcisi(e), 90.0f, 1e-3f);
}

TEST_F(FurnitureTest, TakingBackRemovesTheTappedPieceFromItsOwnRoom) {
    // Both lamps have id 2, so the id alone cannot say which entry to remove. The survivor's
    // position is what shows that the tapped one went.
    esya* lampA = Yerlesik(0, 2, {1.0f, 0.0f, 1.0f});
    esya* lampB = Yerlesik(0, 2, {3.0f, 0.0f, 1.0f});
    esya* other = Yerlesik(1, 4, {9.0f, 0.0f, 1.0f});
    (void)lampA;
    auto tap = [&](esya* e) {
        // Stands in for the player's view ray by naming the hit piece directly, which makes the
        // tap independent of camera and colliders.
        et->raycastEsya = e->gameObject();
        ui->EsyayiGeriAlBTN();
        engine->Step(1.0f / 60.0f);
    };

    tap(lampB);
    ODA r0 = Dosya(0);
    ASSERT_EQ(r0.allEsyaID, (std::vector<int32_t>{2}));
    EXPECT_EQ(r0.allEsyaPosition[0], glm::vec3(1.0f, 0.0f, 1.0f)) << "the lamp not tapped stays";
    EXPECT_EQ(dc->playerVeri.allCantaEsyaID, (std::vector<int32_t>{2}));
    EXPECT_EQ(dc->playerVeri.allCantaEsyaOrderID, (std::vector<int32_t>{-1}));

    // A piece of room 1 seen through its doorway while the player stands in room 0.
    tap(other);
    // The current room is still 0 here. Removing by current room would leave this entry in place
    // and search the wrong list.
    EXPECT_TRUE(Dosya(1).allEsyaID.empty());
    EXPECT_EQ(Dosya(0).allEsyaID, (std::vector<int32_t>{2}));
    EXPECT_EQ(dc->playerVeri.allCantaEsyaID, (std::vector<int32_t>{2, 4}));

    // A piece no room holds goes, but gives nothing.
    auto* stray = engine->scene().CreateGameObject("esya");
    auto* s = stray->AddComponent<esya>();
    s->SetID(5);
    s->SetOdaID(0, false);
    // Room 0 holds one entry, with id 2, so a piece with id 5 matches nothing there. The bag must
    // not gain an item that no record accounts for.
    tap(s);
    EXPECT_EQ(eng::Find("esya") ? 1 : 0, 1) << "lamp A is still in the scene";
    EXPECT_EQ(dc->playerVeri.allCantaEsyaID, (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(Dosya(0).allEsyaID, (std::vector<int32_t>{2}));
}

TEST_F(FurnitureTest, ToiletHintShowsTheFirstThreeTimesOnly) {
    for (int i = 0; i < 4; ++i) {
        esya* e = Aday(1, EsyaYeri::zeminwc);
        // Rounds 0, 1 and 2 show the hint and round 3 does not. The count is kept in the
        // preferences and stops at 3 instead of growing with later candidates.
        EXPECT_EQ(Olcek(ui->tuvaleteYerlestirInfo), i < 3 ? 1.0f : 0.0f) << i;
        EXPECT_EQ(e->yerlesilecekTag(), "zeminwc");
        ui->YerlestirIPTALBTN();
        engine->Step(1.0f / 60.0f);
        EXPECT_EQ(Olcek(ui->tuvaleteYerlestirInfo), 0.0f);
    }
    EXPECT_EQ(eng::Prefs::GetInt(UIKontrol::kWcHintKey), 3);
}

TEST_F(FurnitureTest, RoomPanelShowsWhatIsMissingThenTheDailyPrice) {
    katalog->allEsya[2].yildizDegeri = 95;  // bed 100 + toilet 50 + lamp 95 = 245
    ODA& r = dc->allOda[0];
    // Item 0 is the bed, so the bed tick shows while the toilet is still missing and the panel
    // stays in its incomplete form.
    r.allEsyaID = {0};
    bilgi->OdaBilgileriniGoster(r);
    engine->Advance(0.3f);
    EXPECT_EQ(bilgi->ortaKisim->anchoredPosition.y, OdaBilgisiPNL::kGizliY);
    EXPECT_EQ(bilgi->OdaBilgisiEsyaYokPNL->anchoredPosition.y, 0.0f);
    EXPECT_EQ(bilgi->OdaBilgisiEsyaTamPNL->anchoredPosition.y, OdaBilgisiPNL::kGizliY);
    EXPECT_TRUE(bilgi->yatakOk->gameObject()->activeSelf());
    EXPECT_FALSE(bilgi->klozetOk->gameObject()->activeSelf());

    dc->playerVeri.allCantaEsyaID = {1, 2};
    dc->playerVeri.allCantaEsyaOrderID = {-1, -1};
    // The panel is not asked to show the room again: placing the missing pieces must switch it
    // from incomplete to complete by itself.
    for (int id : {1, 2}) {
        Aday(id);
        ui->YerlestirBTN();
    }
    engine->Advance(0.3f);
    EXPECT_EQ(bilgi->OdaBilgisiEsyaTamPNL->anchoredPosition.y, 0.0f);
    EXPECT_EQ(bilgi->OdaBilgisiEsyaYokPNL->anchoredPosition.y, OdaBilgisiPNL::kGizliY);
    // A tenth of 245 is 24.5 and the panel shows 24, so the total was chosen to reveal that the
    // fraction is dropped rather than rounded up.
    EXPECT_EQ(bilgi->degerTam_txt->text, "<color=green> $24</color>");

    bilgi->OdadakiBilgileriGizle();
    engine->Advance(0.5f);
    EXPECT_EQ(bilgi->OdaBilgisiEsyaTamPNL->anchoredPosition.y, OdaBilgisiPNL::kGizliY);
    // The middle part moves opposite to the panels: hidden while room information is up, back at
    // kOrtaY once it is put away.
    EXPECT_EQ(bilgi->ortaKisim->anchoredPosition.y, OdaBilgisiPNL::kOrtaY);
}

TEST_F(FurnitureTest, OpeningARoomShowsOnlyItsFurniture) {
    auto* perf = engine->scene().CreateGameObject("Performans")->AddComponent<Performans>();
    esya* r2 = Yerlesik(2, 3, {});
    esya* r3 = Yerlesik(3, 4, {});
    auto* top = Child(r3->gameObject(), "Top");
    top->tag = "ustesyazemin";
    auto* topMesh = top->AddComponent<eng::MeshRenderer>();
    // Reads the renderer's own switch, since furniture is hidden by disabling its mesh while the
    // object stays in the scene.
    auto shown = [](esya* e) { return e->GetComponent<eng::MeshRenderer>()->enabled(); };

    perf->OdadakiEsyayiGorunurYap(2);
    EXPECT_TRUE(shown(r2));
    EXPECT_FALSE(shown(r3));
    EXPECT_TRUE(topMesh->enabled()) << "top surfaces are never switched";
    // Opening a second room must also hide the first, so both pieces are checked again after the
    // change.
    perf->OdadakiEsyayiGorunurYap(3);
    EXPECT_FALSE(shown(r2));
    EXPECT_TRUE(shown(r3));

    // Furniture rebuilt at game start stays hidden until its room is opened.
    r2->SetOdaID(2, true);
    EXPECT_FALSE(shown(r2));
}

}  // namespace
