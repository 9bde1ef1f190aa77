/*
 * Checks how guests are drawn, brought by taxi, lined up and sent off. MusteriKontrol sends a taxi
 * per 10 s interval as long as there are fewer guests than stops; at the end of its path the Taxi
 * drops a guest, whose record joins the end of allBekleyenMusteri. BirsonrakiMusteriyeGec takes
 * the front record off, sends its guest to the room and moves the others up. Tests about timing
 * advance the clock and wait for real taxis, while the others use MisafirGelsin to get a guest
 * without one.
 */
#include <algorithm>
#include <set>

#include "engine/random/Random.h"
#include "game/guests/GuestFixture.h"

using namespace guesttest;

namespace {

TEST(GuestRecord, NameListsAndStayLength) {
    ASSERT_EQ(MUSTERI::kErkekAdlari.size(), 36u);
    EXPECT_STREQ(MUSTERI::kErkekAdlari.front(), "Aaron");
    EXPECT_STREQ(MUSTERI::kErkekAdlari.back(), "Willy");
    EXPECT_STREQ(MUSTERI::kKadinAdlari.front(), "Cameron");
    EXPECT_STREQ(MUSTERI::kKadinAdlari.back(), "Hazel");
    EXPECT_STREQ(MUSTERI::kKadinAdlari[15], "Daisy");
    // Daisy is in the list twice, at 15 and 33, so a name identifies neither a list position nor a
    // guest.
    EXPECT_STREQ(MUSTERI::kKadinAdlari[33], "Daisy");

    // A fixed seed makes the counts below the same on each run.
    eng::Random::Seed(7);
    int iki = 0, kadin = 0;
    constexpr int kN = 4000;
    for (int i = 0; i < kN; ++i) {
        const MUSTERI m(false);
        // The title and the body follow cinsiyet, so the name must come from the matching list: 1
        // is a woman, 0 a man.
        const auto& liste = m.cinsiyet == 1 ? m.allMusteriWomenAdi : m.allMusteriManAdi;
        ASSERT_NE(std::find(liste.begin(), liste.end(), m.adi), liste.end()) << m.adi << " " << m.cinsiyet;
        ASSERT_TRUE(m.kalacagiGunSayisi == 1 || m.kalacagiGunSayisi == 2);
        iki += m.kalacagiGunSayisi == 2;
        kadin += m.cinsiyet;
    }
    // The bounds are 2000 plus or minus 200. An even draw over 4000 has a standard deviation of
    // about 32, so it stays well inside, while a 60 to 40 split would give 2400 and fail.
    EXPECT_NEAR(iki, kN / 2, kN / 20);
    EXPECT_NEAR(kadin, kN / 2, kN / 20);
    // The tutorial flag fixes the stay at one day; an even draw would practically never give 1 in
    // 200 tries.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(MUSTERI(true).kalacagiGunSayisi, 1);
}

class QueueTest : public GuestFixture {};

TEST_F(QueueTest, ThreeStopPointsGiveThreeTaxisOnePerIntervalAndOneMoreAfterABooking) {
    BaslatMisafir(3);
    // The waits add up to 9.9, 10.1, 19.9, 40 and 60 s, so each check lies just before or well
    // after a multiple of the 10 s interval. The last interval passes with three guests standing
    // on three stops.
    Ilerle(9.9f);
    EXPECT_EQ(gonderilenTaksi, 0);  // never at once
    Ilerle(0.2f);
    EXPECT_EQ(gonderilenTaksi, 1);
    Ilerle(9.8f);
    EXPECT_EQ(gonderilenTaksi, 1);  // at most one per interval
    Ilerle(20.1f);
    EXPECT_EQ(gonderilenTaksi, 3);
    Ilerle(20.0f);
    EXPECT_EQ(gonderilenTaksi, 3);  // the lobby is full
    EXPECT_EQ(kuyruk->allBekleyenMusteri.size(), 3u);
    EXPECT_EQ(kuyruk->gelenTaksiSayisi, 3);

    eng::GameObject* hedef = engine->scene().CreateGameObject("RoomPoint");
    // The booking frees one place, so the count falls from 3 to 2 and the next interval may send a
    // fourth taxi.
    kuyruk->BirsonrakiMusteriyeGec(hedef, 0);
    EXPECT_EQ(kuyruk->gelenTaksiSayisi, 2);
    Ilerle(10.0f);
    EXPECT_EQ(gonderilenTaksi, 4);
}

TEST_F(QueueTest, TaxiDropsOneGuestAtTheEndOfItsPathAndLeavesASecondLater) {
    BaslatMisafir(3);
    Ilerle(10.05f);
    ASSERT_EQ(engine->scene().FindObjectsOfType<Taxi>().size(), 1u);
    // The taxi set off at about 10 s and drives for 2 s; at 11.95 s it has not arrived, at 12.15 s
    // it has.
    Ilerle(1.9f);
    EXPECT_TRUE(kuyruk->allBekleyenMusteri.empty());  // still on the road
    Ilerle(0.2f);
    ASSERT_EQ(kuyruk->allBekleyenMusteri.size(), 1u);
    // The taxi waits at the drop-off for one second before the leaving prefab takes its place,
    // which has happened by 13.15 s.
    EXPECT_TRUE(engine->scene().Find("TaxiArriving"));
    Ilerle(1.0f);
    EXPECT_FALSE(engine->scene().Find("TaxiArriving"));
    EXPECT_TRUE(engine->scene().Find("TaxiLeaving"));
    // Standing at its stop point the guest has turned to face the computer.
    eng::GameObject* g = kuyruk->allBekleyenMusteri[0].musteriPrefab.get();
    ASSERT_TRUE(g);
    // Enough time to walk the 5 units from the spawn point at z = 3 to the first stop at z = 8 and
    // to turn round.
    Ilerle(4.0f);
    EXPECT_TRUE(g->GetComponent<musteri>()->MusteriDurmaNoktasinaUlastiMi());
    EXPECT_NEAR(glm::dot(g->transform().forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
}

TEST_F(QueueTest, TaxiEngineSoundFollowsTheGameSound) {
    for (const bool acik : {true, false}) {
        // gtest sets up and tears down once per test, so the loop does it by hand to give each
        // setting a fresh world. The preference has to be written between SetUp and BaslatMisafir
        // to be there when the scene starts.
        TearDown();
        SetUp();
        eng::Prefs::SetString("sesAcikMi", acik ? "true" : "false");
        BaslatMisafir(3);
        Ilerle(10.05f);
        Taxi* gelen = engine->scene().FindObjectOfType<Taxi>();
        ASSERT_TRUE(gelen);
        EXPECT_EQ(gelen->aracSesi->enabled(), acik);
        // At about 13 s the arriving taxi has been replaced, so the leaving one can be checked for
        // the same setting.
        Ilerle(3.0f);
        eng::GameObject* giden = engine->scene().Find("TaxiLeaving");
        ASSERT_TRUE(giden);
        EXPECT_EQ(giden->GetComponent<eng::AudioSource>()->enabled(), acik);
    }
}

TEST_F(QueueTest, NoStopPointsSendNoTaxi) {
    BaslatMisafir(0);
    // Four intervals pass; with no stops there is no room for even one guest.
    Ilerle(40.0f);
    EXPECT_EQ(gonderilenTaksi, 0);
}

TEST_F(QueueTest, TutorialStepDecidesTheStayOfNewGuests) {
    BaslatMisafir(3);
    struct Case {
        std::optional<int> adim;
        bool tutorial;
    };
    // Steps 0 to 13 count as the tutorial, so 13 and 14 test the upper edge, and -1 and a missing
    // key the lower one.
    const Case cases[] = {{std::nullopt, false}, {-1, false}, {0, true}, {13, true}, {14, false}};
    for (const Case& c : cases) {
        if (c.adim)
            eng::Prefs::SetInt("tutorialNo", *c.adim);
        else
            eng::Prefs::DeleteKey("tutorialNo");
        std::set<int> gunler;
        // Without the tutorial, 40 even draws practically always contain both lengths. The queue
        // keeps growing through the cases, so the newest record is read from the back.
        for (int i = 0; i < 40; ++i) {
            MisafirGelsin();
            gunler.insert(kuyruk->allBekleyenMusteri.back().kalacagiGunSayisi);
        }
        const std::set<int> beklenen = c.tutorial ? std::set<int>{1} : std::set<int>{1, 2};
        EXPECT_EQ(gunler, beklenen) << (c.adim ? *c.adim : 99);
    }
}

TEST_F(QueueTest, GuestsTakeTheirQueueStopAndMoveUpAfterABooking) {
    BaslatMisafir(3);
    musteri* a = MisafirGelsin();
    musteri* b = MisafirGelsin();
    musteri* c = MisafirGelsin();
    EXPECT_EQ(a->target.get(), kuyruk->allMusteriDurPoint[0].get());
    EXPECT_EQ(b->target.get(), kuyruk->allMusteriDurPoint[1].get());
    EXPECT_EQ(c->target.get(), kuyruk->allMusteriDurPoint[2].get());

    eng::GameObject* oda = engine->scene().CreateGameObject("RoomPoint");
    kuyruk->BirsonrakiMusteriyeGec(oda, 2);
    EXPECT_EQ(a->target.get(), oda);
    EXPECT_EQ(a->checkinOdaID, 2);
    EXPECT_EQ(b->target.get(), kuyruk->allMusteriDurPoint[0].get());
    EXPECT_EQ(c->target.get(), kuyruk->allMusteriDurPoint[1].get());

    // A queued guest whose object is gone uses no stop point.
    eng::Destroy(b->gameObject());
    // The frame lets the destruction take effect before the next guest is given a place.
    engine->Step(1.0f / 60.0f);
    musteri* d = MisafirGelsin();
    EXPECT_EQ(d->target.get(), kuyruk->allMusteriDurPoint[2].get());  // its own place: index 2
    kuyruk->BirsonrakiMusteriyeGec(oda, 3);                           // the front record had lost its guest
    // Taking off the empty record still moves the others up by their index: `c` goes from 1 to 0
    // and `d` from 2 to 1.
    EXPECT_EQ(c->target.get(), kuyruk->allMusteriDurPoint[0].get());
    EXPECT_EQ(d->target.get(), kuyruk->allMusteriDurPoint[1].get());
}

TEST_F(QueueTest, ArrivalIsAnnouncedOnceWithTheTitleOfTheLook) {
    BaslatMisafir(3);
    eng::Random::Seed(3);
    std::set<std::string> unvanlar;
    for (int i = 0; i < 3; ++i) {
        musteri* m = MisafirGelsin();
        const std::string isim = m->isim_txt->text;
        const bool kadin = m->women->activeSelf();
        EXPECT_NE(kadin, m->man->activeSelf());
        // The title must fit the body that is shown, so it is derived from the active look and not
        // from the guest record.
        const std::string beklenen =
            std::string("<color=orange>") + (kadin ? "Mrs. " : "Mr. ") + isim + "</color> has arrived, go to the lobby!";
        EXPECT_EQ(Bildirim(), beklenen);
        EXPECT_TRUE(m->MusteriDurmaNoktasinaUlastiMi());
        unvanlar.insert(kadin ? "Mrs." : "Mr.");
        // Exactly one body variant is shown.
        const auto& govdeler = kadin ? m->allMusteriWomen : m->allMusteriMan;
        EXPECT_EQ(std::count_if(govdeler.begin(), govdeler.end(), [](auto& g) { return g->activeSelf(); }), 1);
    }
    // Walking up the queue and standing again does not announce a second time.
    tutorial->bilgi_txt->text.clear();
    eng::GameObject* oda = engine->scene().CreateGameObject("RoomPoint");
    kuyruk->BirsonrakiMusteriyeGec(oda, 0);
    Ilerle(0.1f);
    EXPECT_EQ(Bildirim(), "");
}

TEST_F(QueueTest, PaymentObjectsShowWhilePayingAndHideWhenWalkingOff) {
    BaslatMisafir(3);
    musteri* m = MisafirGelsin();
    // The argument is the payment type: 1 shows the money, 0 the card.
    kuyruk->SiradakiMusteriniOdemeAnimCalistir(1);
    EXPECT_TRUE(m->allParaOBJ[0]->activeSelf());
    EXPECT_FALSE(m->allkrediCardOBJ[0]->activeSelf());
    kuyruk->BirsonrakiMusteriyeGec(engine->scene().CreateGameObject("RoomPoint"), 0);
    EXPECT_FALSE(m->allParaOBJ[0]->activeSelf());

    // The first guest has left the queue, so this one is at the front and is the one that pays.
    musteri* n = MisafirGelsin();
    kuyruk->SiradakiMusteriniOdemeAnimCalistir(0);
    EXPECT_TRUE(n->allkrediCardOBJ[0]->activeSelf());
    kuyruk->BirsonrakiMusteriyeGec(engine->scene().CreateGameObject("RoomPoint2"), 1);
    EXPECT_FALSE(n->allkrediCardOBJ[0]->activeSelf());
}

}  // namespace
