/*
 * Takes orders from purchase to bag: items are bought into a box, the box is packed into a queue,
 * a truck counts down, and unloading it fills the player's bag. Purchases and refunds change the
 * balances in playerVeri, while box and queue ids are also kept as comma-terminated lists in
 * Prefs, from which a restart moves them into the bag. The fixture sets up DataController first
 * and then an order controller with minimal templates. A test that simulates leftovers from an
 * earlier run has to write the Prefs key before KurSiparis, because loading consumes it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/ui/Graphic.h"
#include "game/ordering/SiparisKontrol.h"
#include "game/rooms/RoomsFixture.h"
#include "game/state/SaveFormat.h"

using namespace roomstest;

namespace {

// The rooms fixture plus an order-screen controller whose bar and truck templates are minimal: a bar
// with its time label, a truck with one mesh.
class OrderingTest : public RoomsFixture {
protected:
    // Balances are set last, after Kur has loaded the saved state, so they replace whatever was
    // loaded. The templates set no tags: the bar that Bar() finds by its tag has been tagged by
    // the game code.
    DataController* KurSiparis(int32_t coin = 1000, int32_t energi = 50) {
        Kur(3);
        auto* go = engine->scene().CreateGameObject("OrderPanel");
        sk = go->AddComponent<SiparisKontrol>();
        auto bar = std::make_shared<eng::Prefab>();
        bar->name = "TruckBar";
        bar->build = [](eng::Scene& s, eng::Transform* parent) {
            auto* b = s.CreateGameObject("TruckBar", parent);
            auto* kb = b->AddComponent<KamyonBar>();
            kb->sure_txt = s.CreateGameObject("Time", &b->transform())->AddComponent<eng::Text>();
            kb->skipBTN = s.CreateGameObject("skipBTN", &b->transform());
            return b;
        };
        sk->KamyonGelmeInfoPrefab = bar;
        auto kamyon = std::make_shared<eng::Prefab>();
        kamyon->name = "Truck";
        kamyon->build = [](eng::Scene& s, eng::Transform* parent) {
            auto* k = s.CreateGameObject("Truck", parent);
            k->AddComponent<eng::MeshRenderer>();
            k->AddComponent<Kamyonet>();
            return k;
        };
        sk->kamyonetPrefab = kamyon;
        dc->playerVeri.coin = coin;
        dc->playerVeri.energi = energi;
        return dc;
    }

    // Buys `id` with coins as the product button does.
    void CoinleAl(int32_t id) {
        const ESYA& e = katalog->allEsya[id];
        // The two flags mark a purchase by advertisement and by energy; both are false here, so
        // the coin price is charged and the energy price is 0.
        dc->KamyonaEsyaEkle(id, 1, e.fiyati, false, false, 0);
    }

    KamyonBar* Bar() const {
        auto bars = engine->scene().FindGameObjectsWithTag("kamyonBar");
        // Returns the first bar when there are several, so tests check BarSayisi as well, and null
        // when no truck is on its way.
        return bars.empty() ? nullptr : bars.front()->GetComponent<KamyonBar>();
    }
    size_t BarSayisi() const { return engine->scene().FindGameObjectsWithTag("kamyonBar").size(); }
    Kamyonet* Kamyon() const { return eng::FindObjectOfType<Kamyonet>(); }

    SiparisKontrol* sk = nullptr;
};

// Gives each item its own price, so that a refund for the wrong item would show in the balance.
// Item 2 costs 10 x 3 = 30 coins or 3 energy.
void Fiyatla(AllEsyaKontrol& k) {
    for (ESYA& e : k.allEsya) {
        e.fiyati = 10 * (e.esyaID + 1);
        e.energiFiyati = e.esyaID + 1;
    }
}

TEST(DeliveryTime, PerItemTimeByIndexCappedAt180) {
    struct Case {
        int32_t index;
        size_t adet;
        int32_t sure;
    } cases[] = {{0, 3, 15}, {0, 1, 5}, {7, 2, 180}, {7, 1, 120}, {13, 1, 170}, {13, 2, 180}};
    for (const Case& c : cases) EXPECT_EQ(SiparisKontrol::TeslimSuresi(c.index, c.adet), c.sure) << c.index;
    EXPECT_EQ(SiparisKontrol::SonrakiIndex(0), 1);
    EXPECT_EQ(SiparisKontrol::SonrakiIndex(12), 13);
    // After the last index the next one may differ from call to call, so 200 calls are checked
    // against the range 4 to 13 and not against one value.
    for (int i = 0; i < 200; ++i) {
        const int32_t n = SiparisKontrol::SonrakiIndex(13);
        ASSERT_GE(n, 4);
        ASSERT_LE(n, 13);
    }
}

TEST(CountdownLabel, TwoDigitsEach) {
    EXPECT_EQ(KamyonBar::SureYazisi(0, 5), "00:05");
    EXPECT_EQ(KamyonBar::SureYazisi(1, 30), "01:30");
    // Seconds are printed as given and not carried into the minutes.
    EXPECT_EQ(KamyonBar::SureYazisi(0, 60), "00:60");
}

TEST_F(OrderingTest, PayingCancellingAndRefundsByWayOfPayment) {
    KurSiparis(1000, 50);
    Fiyatla(*katalog);
    // A copy of the item, so the refunds below use the same prices as the purchases.
    const ESYA lamp = katalog->allEsya[2];  // 30 coins, 3 energy

    dc->KamyonaEsyaEkle(2, 1, lamp.fiyati, false, true, lamp.energiFiyati);
    EXPECT_EQ(dc->playerVeri.coin, 1000) << "energy purchase charges no coins";
    EXPECT_EQ(dc->playerVeri.energi, 47);
    ASSERT_EQ(dc->Kutu().item.size(), 1u);
    EXPECT_EQ(dc->Kutu().item[0].deger, lamp.fiyati) << "the coin price is recorded as well";
    dc->KamyondanEsyayiIptalEt(lamp, NeyleAlindi::energy);
    EXPECT_EQ(dc->playerVeri.coin, 1000);
    EXPECT_EQ(dc->playerVeri.energi, 50);
    EXPECT_TRUE(dc->Kutu().item.empty());

    // Coins first, then the same item by advertisement: cancelling the advertisement row refunds
    // nothing and removes the first entry of that id.
    CoinleAl(2);
    dc->KamyonaEsyaEkle(2, 1, 0, true, false, 0);
    EXPECT_EQ(dc->playerVeri.coin, 970);
    dc->KamyondanEsyayiIptalEt(lamp, NeyleAlindi::reklam);
    EXPECT_EQ(dc->playerVeri.coin, 970);
    ASSERT_EQ(dc->Kutu().item.size(), 1u);
    EXPECT_TRUE(dc->Kutu().item[0].reklamlamiAlindi) << "the coin entry was first and went";

    const auto buys = Olaylar("item_bought");
    // The energy purchase, the coin purchase and the advertisement are each reported once, in that
    // order; cancelling takes no event back.
    ASSERT_EQ(buys.size(), 3u);
    EXPECT_EQ(Int(*buys[0], "item_id"), 2);
    EXPECT_EQ(Int(*buys[1], "item_price"), 30);
}

TEST_F(OrderingTest, BoxIdsAreStoredAsAddedAndComeBackIntoTheBagAfterAnUnplannedEnd) {
    KurSiparis();
    Fiyatla(*katalog);
    CoinleAl(3);
    CoinleAl(1);
    // Ids are stored in the order of purchase, each followed by a comma, and the key is rewritten
    // whenever an item is added or removed.
    EXPECT_EQ(eng::Prefs::GetString(DataController::kKutuAnahtari), "3,1,");
    dc->KamyondanEsyayiIptalEt(katalog->allEsya[3], NeyleAlindi::coin);
    EXPECT_EQ(eng::Prefs::GetString(DataController::kKutuAnahtari), "1,");
    dc->KamyondanEsyayiIptalEt(katalog->allEsya[1], NeyleAlindi::coin);
    EXPECT_FALSE(eng::Prefs::HasKey(DataController::kKutuAnahtari)) << "an empty box leaves no key";

    CoinleAl(4);
    CoinleAl(4);
    // The app ends here; the next start finds the key.
    engine.reset();
    DataController::KayitlariBekle();
    engine = std::make_unique<eng::Engine>();
    Kur(3);
    EXPECT_EQ(dc->playerVeri.allCantaEsyaID, (std::vector<int32_t>{4, 4}));
    EXPECT_FALSE(eng::Prefs::HasKey(DataController::kKutuAnahtari));
    // The key is already gone, so the ids must have reached the player file; otherwise another
    // sudden end would lose them.
    const auto saved = DecodePlayer(statetest::ReadText(PlayerYolu()), nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->allCantaEsyaID, (std::vector<int32_t>{4, 4}));
}

TEST_F(OrderingTest, PackingQueuesIdsMovesThemOutOfTheBoxKeyAndSendsOneTruck) {
    KurSiparis();
    Fiyatla(*katalog);
    EXPECT_FALSE(dc->EsyaPaketlenebilirMi());
    for (int id : {0, 2, 5}) CoinleAl(id);
    EXPECT_TRUE(dc->EsyaPaketlenebilirMi());
    dc->KutuyuPaketle();

    EXPECT_TRUE(dc->Kutu().item.empty());
    // Each id sits under one key at a time: packing moves the ids from the box key to the queue
    // key. Left under both, they would enter the bag twice at the next start.
    EXPECT_FALSE(eng::Prefs::HasKey(DataController::kKutuAnahtari));
    EXPECT_EQ(eng::Prefs::GetString(SiradakiSiparis::kAnahtar), "0,2,5,");
    EXPECT_TRUE(dc->kamyonVarMi);
    ASSERT_EQ(BarSayisi(), 1u);
    EXPECT_EQ(Bar()->sure_txt->text, "00:15") << "three items at the first index: 3 x 5 s";
    // The index for the next delivery is stored when a truck is sent. The default of -1 tells a
    // missing key apart from a stored value.
    EXPECT_EQ(eng::Prefs::GetInt(SiparisKontrol::kTimeKey, -1), 1);

    // A second box while the truck is on its way only joins the queue.
    CoinleAl(1);
    dc->KutuyuPaketle();
    EXPECT_EQ(dc->SiradakiSiparisler().size(), 2u);
    EXPECT_EQ(BarSayisi(), 1u);
    // No truck was sent for the second box, so the delivery index has not advanced again.
    EXPECT_EQ(eng::Prefs::GetInt(SiparisKontrol::kTimeKey, -1), 1);
}

TEST_F(OrderingTest, CountdownCountsDownAndTheTruckIsTappableOnlyOnceReady) {
    KurSiparis();
    CoinleAl(0);
    dc->KutuyuPaketle();  // 5 s
    KamyonBar* bar = Bar();
    Kamyonet* kamyon = Kamyon();
    ASSERT_TRUE(bar && kamyon);
    EXPECT_NE(kamyon->gameObject()->tag, Kamyonet::kHazirTag);
    EXPECT_FALSE(kamyon->GetComponent<eng::MeshRenderer>()->enabled()) << "hidden on its way";
    // Tapping is tried before the truck is ready and again afterwards. The ready tag is what
    // differs between the two, and a frame is run each time before the objects are counted.
    ui->KamyonuBosaltBTN();
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(BarSayisi(), 1u) << "a truck on its way does not unload";
    EXPECT_EQ(Kamyon(), kamyon);

    // The fifth tick writes 00:01 and makes the order ready, which clears the label at once.
    std::vector<std::string> labels{bar->sure_txt->text};
    for (int i = 0; i < 3; ++i) {
        engine->Advance(1.0f);
        labels.push_back(bar->sure_txt->text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"00:05", "00:04", "00:03", "00:02"}));
    EXPECT_FALSE(bar->siparisHAzirMi);
    // The first tick is the label shown at once, so the five ticks fall at 0, 1, 2, 3 and 4 s, and
    // an order of 5 s is ready after the fourth advance.
    engine->Advance(1.0f);
    EXPECT_TRUE(bar->siparisHAzirMi);
    EXPECT_TRUE(bar->sure_txt->text.empty());
    EXPECT_EQ(kamyon->gameObject()->tag, Kamyonet::kHazirTag);
    EXPECT_TRUE(kamyon->GetComponent<eng::MeshRenderer>()->enabled());
    ui->KamyonuBosaltBTN();
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(BarSayisi(), 0u) << "the arrived truck unloads";
    EXPECT_EQ(Kamyon(), nullptr);
}

TEST_F(OrderingTest, NinetySecondsCountFromOneThirtyAndSkipNeedsTenEnergy) {
    KurSiparis(1000, 10);
    // The index is read when the box is packed, so setting it after the setup still takes effect.
    eng::Prefs::SetInt(SiparisKontrol::kTimeKey, 9);  // 90 s an item
    CoinleAl(0);
    dc->KutuyuPaketle();
    KamyonBar* bar = Bar();
    std::vector<std::string> labels{bar->sure_txt->text};
    for (int i = 0; i < 31; ++i) {
        engine->Advance(1.0f);
        labels.push_back(bar->sure_txt->text);
    }
    EXPECT_EQ(labels.front(), "01:30");
    EXPECT_EQ(labels[29], "01:01");
    // The label 01:00 is passed over: after 01:01 the next second shows 00:59. Label 0 is 01:30,
    // hence label 29 is 01:01.
    EXPECT_EQ(labels[30], "00:59");

    bar->SkipIt();
    EXPECT_TRUE(bar->siparisHAzirMi);
    // Skipping costs all 10 energy of this player, which also shows that having exactly the price
    // is enough.
    EXPECT_EQ(dc->playerVeri.energi, 0);
    EXPECT_TRUE(bar->sure_txt->text.empty());
}

TEST_F(OrderingTest, SkipWithTooLittleEnergyChangesNothing) {
    KurSiparis(1000, 9);
    CoinleAl(0);
    dc->KutuyuPaketle();
    Bar()->SkipIt();
    EXPECT_FALSE(Bar()->siparisHAzirMi);
    EXPECT_EQ(dc->playerVeri.energi, 9);
}

TEST_F(OrderingTest, EmptyingABoxFillsTheBagUnderOneOrderIdAndSendsTheNextTruck) {
    KurSiparis();
    for (int id : {0, 2, 5}) CoinleAl(id);
    dc->KutuyuPaketle();
    CoinleAl(1);
    dc->KutuyuPaketle();
    // Read before unloading, because emptying the box moves the counter on by one.
    const int32_t order = Analitik::instance->OrderId();

    // Unloading the truck removes it; its box is then emptied.
    for (auto* b : engine->scene().FindGameObjectsWithTag("kamyonBar")) eng::Destroy(b);
    engine->Advance(0.1f);
    // Waits for the saves of the setup, whose log lines would otherwise land in the capture and
    // spoil the count of one below. The second wait lets the save under test finish before the
    // lines are read.
    DataController::KayitlariBekle();
    auto log = eng::Log::CaptureForTest();
    dc->KamyondakiEsyalariAl();
    DataController::KayitlariBekle();

    EXPECT_EQ(dc->playerVeri.allCantaEsyaID, (std::vector<int32_t>{0, 2, 5}));
    // One entry per item, all with the same order id, since the three items came in one box.
    EXPECT_EQ(dc->playerVeri.allCantaEsyaOrderID, (std::vector<int32_t>(3, order)));
    const auto lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("PLAYER JSON verisi kaydedildi") != std::string::npos; }),
              1)
        << "the player file is written once, after the last item";
    EXPECT_EQ(Analitik::instance->OrderId(), order + 1);
    EXPECT_EQ(Olaylar("item_loaded").size(), 3u);
    EXPECT_EQ(eng::Prefs::GetString(SiradakiSiparis::kAnahtar), "1,") << "only the second box is still queued";
    EXPECT_TRUE(dc->kamyonVarMi) << "the next truck is sent at once";
    // The second box stays in the queue while its truck is on its way; it would leave only when
    // that truck is emptied.
    EXPECT_EQ(dc->SiradakiSiparisler().size(), 1u);
    EXPECT_EQ(BarSayisi(), 1u);
}

TEST_F(OrderingTest, RestartPutsQueuedIdsIntoTheBagAndDeletesTheKey) {
    // Written before the setup, as if the last run had ended with a queued order. The ids enter
    // the bag in their stored order.
    eng::Prefs::SetString(SiradakiSiparis::kAnahtar, "12,5,");
    KurSiparis();
    EXPECT_EQ(dc->playerVeri.allCantaEsyaID, (std::vector<int32_t>{12, 5}));
    EXPECT_FALSE(eng::Prefs::HasKey(SiradakiSiparis::kAnahtar));
    const auto saved = DecodePlayer(statetest::ReadText(PlayerYolu()), nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->allCantaEsyaID, (std::vector<int32_t>{12, 5}));
}

TEST_F(OrderingTest, CorruptQueueStopsAtTheFirstBadPiece) {
    eng::Prefs::SetString(SiradakiSiparis::kAnahtar, "3,x,4,");
    // The capture must begin before KurSiparis, since the queue is read and the error logged
    // during the setup.
    auto log = eng::Log::CaptureForTest();
    KurSiparis();
    // 3 was read before the bad piece and is kept; 4 comes after it and is dropped, although it is
    // valid itself.
    EXPECT_EQ(dc->playerVeri.allCantaEsyaID, (std::vector<int32_t>{3}));
    EXPECT_TRUE(log.Contains("hata"));
}

TEST_F(OrderingTest, BagRemovalReportsOrderedItemsOnlyAndIgnoresUnknownIds) {
    KurSiparis();
    // The placed event names the player's current room, so one has to be set. Index 0 is reported
    // as room 1.
    dc->IslemdekiOdayiAta(0);
    dc->playerVeri.allCantaEsyaID = {2, 3, 2};
    // The two lists run in parallel: entry i of the second is the order that brought item i of the
    // first, and -1 marks an item that came from no order. Removal takes the first match, so the
    // first call drops (2, -1) without an event and the second drops (2, 4) and reports order 4.
    // Both lists must shrink together, leaving (3, 7).
    dc->playerVeri.allCantaEsyaOrderID = {-1, 7, 4};
    auto log = eng::Log::CaptureForTest();
    dc->CantadanEsyaAzalt(9);
    EXPECT_FALSE(log.Contains("PLAYER JSON")) << "an id not in the bag writes nothing";

    dc->CantadanEsyaAzalt(2);
    EXPECT_TRUE(Olaylar("item_placed").empty()) << "the first lamp came from elsewhere";
    dc->CantadanEsyaAzalt(2);
    const auto placed = Olaylar("item_placed");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(Int(*placed[0], "order_id"), 4);
    EXPECT_EQ(Int(*placed[0], "room_id"), 1);
    EXPECT_EQ(dc->playerVeri.allCantaEsyaID, (std::vector<int32_t>{3}));
    EXPECT_EQ(dc->playerVeri.allCantaEsyaOrderID, (std::vector<int32_t>{7}));

    dc->CantayaEsyaEkle(5);
    EXPECT_EQ(dc->playerVeri.allCantaEsyaOrderID.back(), -1);
}

TEST_F(OrderingTest, CategoryListsByStarLevelHidingOtherLevels) {
    KurSiparis();
    // Level 1 comes first with items 1 and 3, in menu order, then level 2 with item 2 and level 3
    // with item 0. Items 4 and 5, at levels 0 and 6, are left out.
    const int32_t seviye[] = {3, 1, 2, 1, 0, 6};
    for (int i = 0; i < 6; ++i) katalog->allEsya[i].gerekliOtelYildizSayisi = seviye[i];
    MenuUrunleri menu{{0, 1, 2, 3, 4, 5}};
    EXPECT_EQ(SiparisKontrol::SiraliUrunler(menu, *katalog), (std::vector<int32_t>{1, 3, 2, 0}));
}

TEST_F(OrderingTest, OrderScreenRowsCancelAndLeavingOrdersLikeTheOrderButton) {
    KurSiparis(100, 50);
    Fiyatla(*katalog);
    auto* liste = engine->scene().CreateGameObject("Products", &sk->transform());
    liste->AddComponent<eng::RectTransform>();
    std::vector<UrunBTN*> urunler;
    for (int i = 0; i < 3; ++i) {
        auto* b = engine->scene().CreateGameObject("UrunBTN_" + std::to_string(i), &liste->transform());
        urunler.push_back(b->AddComponent<UrunBTN>());
        urunler.back()->kilit = engine->scene().CreateGameObject("Lock", &b->transform());
    }
    sk->allUrunListesi.emplace_back(liste);
    // Two products for three buttons: the last button finds no product, keeps the id -1 and causes
    // the logged message.
    sk->allMenuUrun.push_back(MenuUrunleri{{3, 1}});
    sk->siparisListesi = engine->scene().CreateGameObject("Order", &sk->transform())->AddComponent<eng::RectTransform>();
    auto row = std::make_shared<eng::Prefab>();
    row->name = "Row";
    row->build = [](eng::Scene& s, eng::Transform* parent) {
        auto* r = s.CreateGameObject("Row", parent);
        r->AddComponent<AlinacakUrun>();
        return r;
    };
    sk->alinacakUrunPrefab = row;
    auto log = eng::Log::CaptureForTest();
    sk->PaneliGoster();
    EXPECT_EQ(urunler[0]->GetEsyaID(), 3) << "one level: the category's own order";
    EXPECT_EQ(urunler[1]->GetEsyaID(), 1);
    EXPECT_EQ(urunler[2]->GetEsyaID(), -1);
    EXPECT_TRUE(log.Contains("hata urune ulasilamadi"));

    urunler[0]->CoinBTN();    // 40 coins
    urunler[0]->EnergiBTN();  // 4 energy
    urunler[1]->CoinBTN();    // 20 coins
    // 100 - 40 - 20 = 40 coins are left, since the energy purchase does not touch them. The next
    // purchase takes the balance to 0 and the one after it is refused, so the list has four rows.
    EXPECT_EQ(dc->playerVeri.coin, 40);
    urunler[0]->CoinBTN();  // 40 coins: exactly enough
    urunler[0]->CoinBTN();  // too few coins now
    EXPECT_EQ(dc->playerVeri.coin, 0);
    ASSERT_EQ(sk->siparisListesi->transform().childCount(), 4u);
    EXPECT_EQ(sk->siparisListesi->sizeDelta.y, 4 * SiparisKontrol::kSatirYuksekligi);

    // Cancelling the energy row gives back its energy and removes the first entry of id 3.
    sk->siparisListesi->transform().GetChild(1)->gameObject()->GetComponent<AlinacakUrun>()->CancelBTN();
    EXPECT_EQ(dc->playerVeri.energi, 50);
    EXPECT_EQ(dc->playerVeri.coin, 0);
    EXPECT_EQ(dc->Kutu().item.size(), 3u);
    engine->Step(1.0f / 60.0f);

    // Leaving packs the box just as the order button does, which moves the ids to the queue key
    // and sends a truck. The rows are counted after another frame.
    sk->CikisBTN();
    engine->Step(1.0f / 60.0f);
    EXPECT_TRUE(dc->kamyonVarMi) << "leaving with items orders them";
    EXPECT_EQ(eng::Prefs::GetString(SiradakiSiparis::kAnahtar), "3,1,3,");
    EXPECT_EQ(sk->siparisListesi->transform().childCount(), 0u);
}

}  // namespace

namespace {

TEST_F(OrderingTest, CoinsPanelAdButtonClosesThePanelAndBuysOnlyARememberedProduct) {
    // With no coins and no energy, an item in the box can only have come from the advertisement.
    KurSiparis(0, 0);
    ASSERT_TRUE(ui);
    eng::GameObject* pnl = engine->scene().CreateGameObject("yetersizBakiyePNL");
    ui->yetersizBakiyePNL = pnl;

    // As every buying path opens it: no product remembered, so the button only closes the panel.
    ui->YetersizBakiyePNLGoster(nullptr, 40);
    EXPECT_TRUE(pnl->activeSelf());
    ui->YetersizBakiyeReklamBTN();
    // The panel closes, and the empty box shows that nothing was bought when no product was passed
    // along.
    EXPECT_FALSE(pnl->activeSelf());
    EXPECT_TRUE(dc->Kutu().item.empty());

    // With a product remembered, the advertisement buys it for nothing.
    auto* urun = engine->scene().CreateGameObject("UrunBTN_3", &sk->transform())->AddComponent<UrunBTN>();
    // The button has to be given its item before it is passed to the panel, because the
    // advertisement buys that item.
    urun->DegerAta(katalog->allEsya[3]);
    ui->YetersizBakiyePNLGoster(urun, 40);
    ui->YetersizBakiyeReklamBTN();
    EXPECT_FALSE(pnl->activeSelf());
    ASSERT_EQ(dc->Kutu().item.size(), 1u);
    EXPECT_EQ(dc->Kutu().item[0].esyaID, 3);
    EXPECT_TRUE(dc->Kutu().item[0].reklamlamiAlindi);
    EXPECT_EQ(dc->playerVeri.coin, 0);
}

}  // namespace
