/*
 * Follows a guest's stay through the game's own entry points: the door's sleep countdown that ends
 * in a dirty room, the income sign that offers and then times a doubled price, and the ray by
 * which a guest finds a door. StayTest adds doors and signs to the fixture's scene by hand, checks
 * guests in through screen and card, and moves game time with Ilerle before reading the room
 * state. A room is prepared with OdaHazirla before anyone checks into it. DoorRayTest needs no
 * hotel and runs on a bare engine.
 */
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/guests/GuestFixture.h"

using namespace guesttest;

namespace {

class StayTest : public GuestFixture {
protected:
    // Builds a door, its inactive canvas and the fill whose x scale shows the progress. The
    // pointer handed back through bar is only borrowed: the scene owns the object.
    Kapi* KapiKur(int odaID, eng::GameObject** bar = nullptr) {
        eng::Scene& s = engine->scene();
        s.BeginBuild();
        eng::GameObject* go = s.CreateGameObject("Door_" + std::to_string(odaID));
        auto* k = go->AddComponent<Kapi>();
        k->odaID = odaID;
        eng::GameObject* c = s.CreateGameObject("SleepingBar", &go->transform());
        k->canvasSleeping = c;
        c->SetActive(false);  // as in the scene data
        k->sleepingBar = s.CreateGameObject("Fill", &c->transform());
        if (bar) *bar = k->sleepingBar.get();
        s.EndBuild();
        return k;
    }

    Income* TabelaKur(int odaID) {
        eng::Scene& s = engine->scene();
        s.BeginBuild();
        eng::GameObject* go = s.CreateGameObject("IncomeSign_" + std::to_string(odaID));
        auto* bx = go->AddComponent<eng::BoxCollider>();
        auto* inc = go->AddComponent<Income>();
        inc->odaID = odaID;
        inc->bx = bx;
        inc->reklamNesneleri = s.CreateGameObject("Offer", &go->transform());
        inc->zamanNesneleri = s.CreateGameObject("Countdown", &go->transform());
        inc->saniye_txt = s.CreateGameObject("Text", &go->transform())->AddComponent<eng::WorldText>();
        s.EndBuild();
        return inc;
    }

    // A player check-in into room `id` through screen and card.
    void CheckIn(int id) {
        // A guest who is already waiting is used first; a new one is called only when the queue is
        // empty.
        if (kuyruk->allBekleyenMusteri.empty()) MisafirGelsin();
        pc->OdaBTN(id);
        pc->CheckInBTN();
        // The amount due is read after the screen steps and entered unchanged, so the payment
        // matches whatever price the room has.
        odeme->OdemeButonDegeri(OdemePNL::Sade(odeme->odenecekDeger));
        odeme->POS_OKBTN();
    }
};

TEST_F(StayTest, SleepStartedTwiceRunsOnceAndLeavesADirtyRoomWithOnePieceOfRubbish) {
    BaslatMisafir();
    OdaHazirla(1);
    eng::GameObject* bar = nullptr;
    Kapi* kapi = KapiKur(1, &bar);
    EXPECT_FALSE(kapi->canvasSleeping->activeSelf());
    CheckIn(1);
    musteri* m = nullptr;
    for (musteri* x : engine->scene().FindObjectsOfType<musteri>())
        if (x->checkinOdaID == 1) m = x;
    // Proves that a guest belongs to room 1, without which the empty search near the end would
    // show nothing.
    ASSERT_TRUE(m);
    kapi->MusteriyiCikartmaGeriSayimi();
    Ilerle(3.0f);
    // The countdown lasts 10 s. Restarted here at 3 s it would end at 13 s, and a second one
    // running beside it would add rubbish at 13 s. The checks at 9.9 s, at 10.1 s and 15 s later
    // rule out both.
    kapi->MusteriyiCikartmaGeriSayimi();  // the guest's second call
    EXPECT_TRUE(kapi->canvasSleeping->activeSelf());
    // 3 s of 10 s fill the bar to 0.3; the tolerance allows for the frame in which the time falls.
    EXPECT_NEAR(bar->transform().localScale().x, 0.3f, 0.02f);
    Ilerle(6.9f);
    EXPECT_TRUE(dc->allOda[1].odaDolu);
    Ilerle(0.2f);
    const ODA& r = dc->allOda[1];
    EXPECT_TRUE(r.odaKirli);
    EXPECT_FALSE(r.odaDolu || r.odaBos || r.odaKilitli);
    EXPECT_EQ(r.kalanGun, 0);
    EXPECT_EQ(r.allCopMiktari, 1);
    EXPECT_FALSE(r.perdeAcildiMi);
    EXPECT_FALSE(r.yatakTemizlendiMi);
    EXPECT_FALSE(kapi->canvasSleeping->activeSelf());
    EXPECT_EQ(pc->allOdaBTN[1]->sprite, pc->kirliButonGrafik);
    engine->Step(1.0f / 60.0f);
    EXPECT_TRUE(engine->scene().FindObjectsOfType<musteri>().empty());  // the guest still present is gone
    const std::string dosya = ReadText(OdaYolu(1));
    EXPECT_NE(dosya.find("\"allCopMiktari\":1"), std::string::npos) << dosya;
    EXPECT_NE(dosya.find("\"odaKirli\":true"), std::string::npos) << dosya;
    // Still one piece of rubbish, however long we wait: the countdown ran once.
    Ilerle(15.0f);
    EXPECT_EQ(dc->allOda[1].allCopMiktari, 1);
}

TEST_F(StayTest, DoorWithoutABarIgnoresTheGuest) {
    BaslatMisafir();
    OdaHazirla(1);
    Kapi* kapi = KapiKur(1);
    kapi->sleepingBar = nullptr;
    CheckIn(1);
    kapi->MusteriyiCikartmaGeriSayimi();
    // Longer than the 10 s countdown, so a room that is still occupied means that no countdown
    // ran.
    Ilerle(11.0f);
    EXPECT_TRUE(dc->allOda[1].odaDolu);
}

TEST_F(StayTest, ThirdCheckInOpensTheOfferWhichLeavesAfter180s) {
    BaslatMisafir();
    OdaHazirla(1, 40);
    OdaHazirla(2, 40);
    Income* inc = TabelaKur(1);
    Income* kilitli = TabelaKur(0);  // room 0 stays locked
    EXPECT_FALSE(inc->bx->enabled());
    CheckIn(1);
    CheckIn(2);
    // The sign of room 1 counts the check-in into room 2 as well, so the third one may happen in
    // either room.
    EXPECT_EQ(inc->checkinMiktari, 2);
    EXPECT_FALSE(inc->reklamNesneleri->activeSelf());
    // Frees room 1 by hand so that it can be sold again without waiting for a sleep and a
    // cleaning.
    dc->allOda[1].odaDolu = false;
    dc->allOda[1].odaBos = true;
    CheckIn(1);
    const double acildi = eng::Time::timeAsDouble();
    EXPECT_TRUE(inc->reklamNesneleri->activeSelf());
    EXPECT_TRUE(inc->bx->enabled());
    EXPECT_EQ(kilitli->checkinMiktari, 0);
    EXPECT_FALSE(kilitli->reklamNesneleri->activeSelf());

    // A check-in while the offer shows resets the count instead.
    dc->allOda[2].odaDolu = false;
    dc->allOda[2].odaBos = true;
    inc->checkinMiktari = 5;
    CheckIn(2);
    EXPECT_EQ(inc->checkinMiktari, 0);

    // The check-in above may have used game time, so the time already passed is subtracted. This
    // lands 179.5 s after the opening, and the next second crosses 180 s.
    Ilerle(179.5f - static_cast<float>(eng::Time::timeAsDouble() - acildi));
    EXPECT_TRUE(inc->reklamNesneleri->activeSelf());
    Ilerle(1.0f);
    EXPECT_FALSE(inc->reklamNesneleri->activeSelf());
    EXPECT_FALSE(inc->bx->enabled());
    EXPECT_EQ(inc->checkinMiktari, 0);
}

TEST_F(StayTest, TakenOfferDoublesThePriceForACountdownOf295s) {
    BaslatMisafir();
    OdaHazirla(1, 40);
    Income* inc = TabelaKur(1);
    inc->IncomePNLBilgiGonder();
    EXPECT_TRUE(inc->isPanelAcik);
    EXPECT_EQ(inc->OdaAdi, "-Room 2-\n Income x2");
    EXPECT_EQ(ui->islemdekiIncome.get(), inc);

    // The advertisement's reward.
    ODA& r = dc->allOda[1];
    // The reward takes two steps: the room's income is doubled, then the countdown starts on the
    // sign that IncomePNLBilgiGonder registered with the UI.
    r.IncomeArtirReklamla();
    ui->IslemdekiIncomeSureyibaslat(r);
    EXPECT_TRUE(inc->zamanNesneleri->activeSelf());
    EXPECT_FALSE(inc->reklamNesneleri->activeSelf());
    EXPECT_EQ(inc->saniye_txt->text, Income::KalanYazisi(4, 59));
    EXPECT_EQ(inc->saniye_txt->text, "<color=green>Income X2\n </color><color=orange>04:59</color>");
    // 40 a day x 2 days x 2 = 160; after the countdown the same stay costs 80 again.
    EXPECT_EQ(dc->GetOdenecekMiktar(1, 2), 160);  // doubled for every day of the stay

    // Collects each label once as it changes. Every minute shows 59 labels, :59 to :01, so five
    // minutes give entries 0 to 294, and 00:00 is the 296th. That makes 295 changes, one a second.
    std::vector<std::string> gorulen{inc->saniye_txt->text};
    for (int i = 0; i < 300; ++i) {
        Ilerle(1.0f);
        if (gorulen.back() != inc->saniye_txt->text) gorulen.push_back(inc->saniye_txt->text);
    }
    ASSERT_EQ(gorulen.size(), 296u);
    EXPECT_EQ(gorulen[59], Income::KalanYazisi(3, 59));  // no minute ever shows :00
    EXPECT_EQ(gorulen[294], Income::KalanYazisi(0, 1));
    EXPECT_EQ(gorulen[295], Income::KalanYazisi(0, 0));
    EXPECT_EQ(dc->GetOdenecekMiktar(1, 2), 80);
    EXPECT_FALSE(inc->zamanNesneleri->activeSelf());
}

TEST_F(StayTest, CountdownDoesNotShowBefore295s) {
    BaslatMisafir();
    OdaHazirla(1, 40);
    Income* inc = TabelaKur(1);
    inc->IncomePNLBilgiGonder();
    dc->allOda[1].IncomeArtirReklamla();
    ui->IslemdekiIncomeSureyibaslat(dc->allOda[1]);
    // After 294 full seconds the label is 00:01 and the income still doubled; the next second
    // brings the 295th tick.
    Ilerle(294.5f);
    EXPECT_EQ(inc->saniye_txt->text, Income::KalanYazisi(0, 1));
    EXPECT_EQ(dc->allOda[1].GetIncome(), 2);
    // Looking at the sign while it counts closes the panel.
    inc->IncomePNLBilgiGonder();
    EXPECT_FALSE(inc->isPanelAcik);
    Ilerle(1.0f);
    EXPECT_EQ(dc->allOda[1].GetIncome(), 1);
}

// Guests look along their forward direction for a door within 3 m.
class DoorRayTest : public ::testing::Test {
protected:
    // Must stay declared before scene, whose initialiser uses it.
    eng::Engine engine;
    eng::Scene& scene = engine.scene();

    Kapi* Kapi_(float z, bool trigger = false) {
        eng::GameObject* go = scene.CreateGameObject("Door");
        go->tag = "door";
        go->SetLayer(11);
        go->transform().SetPosition({0, 1, z});
        auto* c = go->AddComponent<eng::BoxCollider>();
        c->SetSize({1, 2, 0.1f});
        c->SetTrigger(trigger);
        return go->AddComponent<Kapi>();
    }
    void Kutu(const char* ad, float z, glm::vec3 boyut, int katman) {
        eng::GameObject* go = scene.CreateGameObject(ad);
        go->SetLayer(katman);
        go->transform().SetPosition({0, 1, z});
        go->AddComponent<eng::BoxCollider>()->SetSize(boyut);
    }
    // Runs a frame after the scene was set up, then casts from 1 m above the origin along +z, the
    // height at which the doors and boxes are centred.
    Kapi* Bak() {
        engine.Step(1.0f / 60.0f);
        eng::RaycastHit hit;
        return musteri::OndekiKapi({0, 1, 0}, {0, 0, 1}, hit);
    }
};

TEST_F(DoorRayTest, DoorInsideItsRoomBlockerIsStillFound) {
    Kapi* k = Kapi_(2.0f);
    // The blocker spans z 1.7 to 2.3 and the door 1.95 to 2.05, so the ray meets the blocker first
    // and must pass through it.
    Kutu("EntryCollider", 2.0f, {1.2f, 2.2f, 0.6f}, 9);  // encloses the door
    EXPECT_EQ(Bak(), k);
}

TEST_F(DoorRayTest, DoorHeldOpenByThePlayerIsStillFound) {
    Kapi* k = Kapi_(2.0f, /*trigger=*/true);
    EXPECT_EQ(Bak(), k);
}

TEST_F(DoorRayTest, WallsAndDistanceHideDoors) {
    struct Case {
        float kapi;
        std::optional<float> duvar;
        bool gorulur;
    };
    // The doors are 0.1 deep, so their near faces lie at 2.85 (within 3 m) and 3.15 (beyond). A
    // wall hides a door only when it stands in front: at 1.5 before a door at 2.5, but not at 2.5
    // behind one at 1.5.
    const Case cases[] = {{2.9f, std::nullopt, true}, {3.2f, std::nullopt, false}, {2.5f, 1.5f, false},
                          {1.5f, 2.5f, true}};
    for (const Case& c : cases) {
        // Clears the door and wall of the previous case, which could otherwise be hit in place of
        // the new ones.
        scene.UnloadAll(true);
        engine.Step(1.0f / 60.0f);
        Kapi* k = Kapi_(c.kapi, /*trigger=*/true);
        if (c.duvar) Kutu("Wall", *c.duvar, {3, 3, 0.2f}, 19);
        EXPECT_EQ(Bak() == k, c.gorulur) << c.kapi;
    }
}

}  // namespace
