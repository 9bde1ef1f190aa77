/*
 * Checks the way from picking a room to the rent being credited. OdaBTN fills the screen's pane
 * for the guest at the front of the queue, CheckInBTN slides the payment panel in, and a correct
 * card entry or the right cash change books the room, credits the coins and removes the guest from
 * the queue. A wrong amount shows a notice and changes nothing else. The receptionist's button
 * books directly, without the payment step. Tests call BaslatMisafir first, then OdaHazirla, and
 * then bring a guest.
 */
#include "engine/random/Random.h"
#include "game/guests/GuestFixture.h"

using namespace guesttest;

namespace {

TEST(PaymentText, PlainFormTwoDecimalsAndCents) {
    EXPECT_EQ(OdemePNL::Sade(150.0f), "150");
    EXPECT_EQ(OdemePNL::Sade(37.5f), "37.5");
    EXPECT_EQ(OdemePNL::IkiOndalik(3.0f), "3.00");
    EXPECT_EQ(OdemePNL::IkiOndalik(0.25f), "0.25");
    // Halves go to the even cent.
    EXPECT_FLOAT_EQ(OdemePNL::KurusaYuvarla(0.125f), 0.12f);
    // 0.125 and 0.375 are exact in binary, so they are true halves: 12.5 cents go down to 12 and
    // 37.5 go up to 38.
    EXPECT_FLOAT_EQ(OdemePNL::KurusaYuvarla(0.375f), 0.38f);
    float toplam = 0;
    // Rounding after each addition keeps the small error of 0.1 in binary from building up.
    for (int i = 0; i < 3; ++i) toplam = OdemePNL::KurusaYuvarla(toplam + 0.1f);
    EXPECT_EQ(OdemePNL::IkiOndalik(toplam), "0.30");
}

class ReceptionTest : public GuestFixture {
protected:
    // A guest at the desk, room `id` picked and check-in pressed.
    musteri* OdemeyeKadar(int id) {
        // The queue should be empty beforehand: the desk serves the front guest, while
        // MisafirGelsin returns the newest, and they are the same only when there is one.
        musteri* m = MisafirGelsin();
        pc->OdaBTN(id);
        pc->CheckInBTN();
        Ilerle(1.0f);  // the screen's texts arrive
        return m;
    }
    bool KartModu() const { return odeme->allOdemeYontemi[0]->activeSelf(); }
    bool NakitModu() const { return odeme->allOdemeYontemi[1]->activeSelf(); }
    void Yaz(const std::string& s) {
        // One key at a time, as on the terminal; OdemeButonDegeri appends each value to the entry.
        for (char c : s) odeme->OdemeButonDegeri(std::string(1, c));
    }
    float Panel() const { return odeme->GetComponent<eng::RectTransform>()->anchoredPosition.y; }
};

TEST_F(ReceptionTest, RoomButtonsShowEveryState) {
    BaslatMisafir();
    OdaHazirla(1);
    // Room 0 is left locked as the base scene made it, so the four rooms cover locked, ready,
    // incomplete and dirty.
    dc->allOda[2].odaKilitli = false;
    dc->allOda[2].odaBos = true;  // free, bed and toilet missing
    dc->allOda[3].odaKilitli = false;
    dc->allOda[3].odaKirli = true;
    // The fields were changed directly, so each button has to be redrawn before it is checked.
    for (const ODA& r : dc->allOda) pc->DegerleriAta(r);
    struct Case {
        int id;
        const eng::SpriteRef& resim;
        bool tiklanir, kilit;
    };
    // The incomplete room stays clickable, since picking it is what brings up the notice about the
    // missing items.
    const Case cases[] = {{0, pc->kilitliButonGrafik, false, true},
                          {1, pc->bosButonGrafik, true, false},
                          {2, pc->eksikButonGrafik, true, false},
                          {3, pc->kirliButonGrafik, false, false}};
    for (const Case& c : cases) {
        eng::Image* b = pc->allOdaBTN[c.id].get();
        EXPECT_EQ(b->sprite, c.resim) << c.id;
        EXPECT_EQ(b->GetComponent<eng::Button>()->enabled(), c.tiklanir) << c.id;
        // Child 1 is the lock graphic that the fixture adds to the button.
        EXPECT_EQ(b->transform().children()[1]->gameObject()->activeSelf(), c.kilit) << c.id;
    }
}

TEST_F(ReceptionTest, PickingARoomFillsThePaneOnlyForAGuestAtTheDesk) {
    BaslatMisafir();
    OdaHazirla(1, 40);
    dc->allOda[2].odaKilitli = false;
    dc->allOda[2].odaBos = true;

    pc->OdaBTN(1);  // nobody in the queue: room number only, check-in still allowed
    EXPECT_EQ(pc->room_txt->text, "2");
    EXPECT_EQ(pc->name_txt->text, "");
    EXPECT_TRUE(pc->checkInBTN->interactable);
    // The stored id counts from 0, while the pane shows the same room as "2".
    EXPECT_EQ(pc->islemdekiOdaIDNo, 1);

    eng::Random::Seed(11);
    MisafirGelsin();
    // A reference into the queue, valid here because no guest joins or leaves while it is used.
    const MUSTERI& m = kuyruk->allBekleyenMusteri.front();
    pc->OdaBTN(1);
    EXPECT_EQ(pc->name_txt->text, m.adi);
    EXPECT_EQ(pc->day_txt->text, std::to_string(m.kalacagiGunSayisi));
    // The total is the daily price times the stay, so $40 or $80 depending on the drawn length.
    EXPECT_EQ(pc->odaFiyat_txt->text, "$" + std::to_string(40 * m.kalacagiGunSayisi));
    EXPECT_EQ(pc->odaFiyatGunluk_txt->text, "$40");
    EXPECT_EQ(pc->allOdaBTN[1]->sprite, pc->secilenButonGrafik);

    pc->OdaBTN(2);  // missing a bed and a toilet: a notice, and the pane is empty
    EXPECT_EQ(pc->room_txt->text, "");
    EXPECT_FALSE(pc->checkInBTN->interactable);
    // Moving to another room gives the earlier button its normal picture back, even though the new
    // pick is refused.
    EXPECT_EQ(pc->allOdaBTN[1]->sprite, pc->bosButonGrafik);
    EXPECT_NE(Bildirim().find("bed and a toilet"), std::string::npos);
}

TEST_F(ReceptionTest, CheckInWithoutAGuestOrARoomDoesNothing) {
    BaslatMisafir();
    OdaHazirla(0);
    pc->OdaBTN(0);
    pc->CheckInBTN();
    Ilerle(1.0f);
    EXPECT_FLOAT_EQ(Panel(), OdemePNL::kGizliY);
    MisafirGelsin();
    // Room 0 is still selected from above, so the choice is cleared by hand to leave a guest
    // without a room.
    pc->islemdekiOdaIDNo = -1;
    pc->CheckInBTN();
    Ilerle(1.0f);
    EXPECT_FLOAT_EQ(Panel(), OdemePNL::kGizliY);
}

TEST_F(ReceptionTest, FirstPaymentIsCardAndTheEntryMustMatchAsPlainText) {
    BaslatMisafir();
    OdaHazirla(0, 75);  // 75 a day: 75 or 150 for the stay
    musteri* m = OdemeyeKadar(0);
    // Read before paying, because the booking removes the record from the queue.
    const int gun = kuyruk->allBekleyenMusteri.front().kalacagiGunSayisi;
    const std::string kira = std::to_string(75 * gun);
    EXPECT_TRUE(KartModu());
    EXPECT_FALSE(NakitModu());
    EXPECT_FLOAT_EQ(Panel(), 0.0f);
    EXPECT_EQ(odeme->PC_krediTotal_txt->text, "$" + kira);
    EXPECT_FALSE(odeme->pcOyunLogo->activeSelf());
    EXPECT_TRUE(m->allkrediCardOBJ[0]->activeSelf());
    // The key remembers that a card payment has taken place; with it stored and no cash payment
    // yet, the next one is cash.
    EXPECT_TRUE(eng::Prefs::HasKey("krediKart"));
    EXPECT_FALSE(eng::Prefs::HasKey("nakit"));

    // For a rent of 75 these are "75.00", "075" and "751". The first two equal the rent as numbers
    // and are still refused, because the text is compared.
    for (const std::string yanlis : {kira + ".00", "0" + kira, kira + "1"}) {
        odeme->ClearBTN();
        Yaz(yanlis);
        EXPECT_EQ(odeme->POS_total_txt->text, yanlis);
        odeme->POS_OKBTN();
        EXPECT_TRUE(odeme->yanlisTutarInfo->activeSelf()) << yanlis;
        EXPECT_EQ(odeme->POS_total_txt->text, yanlis);  // the entry stays
        // The notice lasts 2 s. It has to be gone before the next round, which checks that a new
        // press shows it again.
        Ilerle(2.1f);
        EXPECT_FALSE(odeme->yanlisTutarInfo->activeSelf());
    }
    const int32_t coin = dc->playerVeri.coin;
    odeme->ClearBTN();
    odeme->OdemeButonDegeri(" " + kira + " ");  // white space around a key's value is dropped
    odeme->POS_OKBTN();
    Ilerle(0.6f);
    EXPECT_FLOAT_EQ(Panel(), OdemePNL::kGizliY);
    EXPECT_EQ(dc->playerVeri.coin, coin + 75 * gun);
    EXPECT_TRUE(dc->allOda[0].odaDolu);
    EXPECT_TRUE(kuyruk->allBekleyenMusteri.empty());
    // The guest object lives on after its record has left the queue, and now carries the room id.
    EXPECT_EQ(m->checkinOdaID, 0);
    for (auto* t : {&odeme->POS_total_txt, &odeme->PC_krediTotal_txt, &odeme->nakitGiving_txt})
        EXPECT_EQ((*t)->text, "");
    EXPECT_TRUE(odeme->pcOyunLogo->activeSelf());
    EXPECT_FALSE(KartModu());
}

TEST_F(ReceptionTest, WrongAmountNoticeIsNotRestartedWhileShowing) {
    BaslatMisafir();
    OdaHazirla(0);
    OdemeyeKadar(0);
    Yaz("1");
    odeme->POS_OKBTN();
    Ilerle(1.5f);
    odeme->POS_OKBTN();  // still showing: the first 2 s run on
    // 2.1 s after the first press the notice is gone. Had the second press at 1.5 s restarted it,
    // it would show until 3.5 s.
    Ilerle(0.6f);
    EXPECT_FALSE(odeme->yanlisTutarInfo->activeSelf());
    odeme->POS_OKBTN();
    EXPECT_TRUE(odeme->yanlisTutarInfo->activeSelf());
}

TEST_F(ReceptionTest, SecondPaymentIsCashAndTheChangeIsComparedToTheCent) {
    BaslatMisafir();
    OdaHazirla(0, 75);
    OdaHazirla(1, 75);
    OdemeyeKadar(0);
    // Pays the card amount in one go, as the text the terminal expects.
    odeme->OdemeButonDegeri(odeme->Sade(odeme->odenecekDeger));
    odeme->POS_OKBTN();
    // Leaves time for the panel to slide out and for the room screen to come back before the
    // second guest is served.
    Ilerle(3.0f);

    OdemeyeKadar(1);
    ASSERT_TRUE(NakitModu());
    const float kira = 75.0f * static_cast<float>(kuyruk->allBekleyenMusteri.front().kalacagiGunSayisi);
    const float alinan = std::stof(odeme->nakitReceived_txt->text);
    // The guest hands over 1 to 50 more than the rent, so there is always some change to give.
    EXPECT_GE(alinan, kira + 1);
    EXPECT_LE(alinan, kira + 50);
    EXPECT_EQ(alinan, std::floor(alinan));  // only every 5th cash payment has cents
    EXPECT_EQ(odeme->PC_nakitTotal_txt->text, "$" + OdemePNL::IkiOndalik(kira));
    EXPECT_EQ(odeme->nakitChange_txt->text, OdemePNL::IkiOndalik(alinan - kira));
    EXPECT_EQ(odeme->nakitGiving_txt->text, "<color=red>0.00</color>");

    // Give one unit too much, try, then put the right change together.
    float kalan = alinan - kira + 1;
    // Goes from the largest value down; the amount is whole, so the ones finish it exactly. 38 is
    // given as 20 + 10 + 5 + 1 + 1 + 1.
    for (float v : {20.0f, 10.0f, 5.0f, 1.0f}) {
        while (kalan >= v) {
            odeme->OdemeNakitButonDegeri(v);
            kalan -= v;
        }
    }
    // rfind with position 0 tests whether the text begins with the red tag; the amount turns green
    // once it is right.
    EXPECT_EQ(odeme->nakitGiving_txt->text.rfind("<color=red>", 0), 0u);
    const int32_t coin = dc->playerVeri.coin;
    odeme->Nakit_OKBTN();
    EXPECT_TRUE(odeme->yanlisTutarInfo->activeSelf());
    EXPECT_EQ(dc->playerVeri.coin, coin);
    odeme->CleanNakitBTN();
    EXPECT_EQ(odeme->nakitGiving_txt->text, "<color=red>0.00</color>");
    kalan = alinan - kira;
    for (float v : {20.0f, 10.0f, 5.0f, 1.0f}) {
        while (kalan >= v) {
            odeme->OdemeNakitButonDegeri(v);
            kalan -= v;
        }
    }
    EXPECT_EQ(odeme->nakitGiving_txt->text, "<color=green>" + OdemePNL::IkiOndalik(alinan - kira) + "</color>");
    odeme->Nakit_OKBTN();
    // The booking credits the rent, whatever the cash was.
    EXPECT_EQ(dc->playerVeri.coin, coin + static_cast<int32_t>(kira));
    EXPECT_TRUE(dc->allOda[1].odaDolu);
}

TEST_F(ReceptionTest, EveryFifthCashPaymentHasAQuarterOrAHalf) {
    BaslatMisafir();
    // With both keys stored, the fixed first card and first cash payments are over and the type is
    // drawn at random.
    eng::Prefs::SetString("krediKart", "true");
    eng::Prefs::SetString("nakit", "true");
    eng::Random::Seed(5);
    std::set<std::string> kesirler;
    for (int i = 1; i <= 40; ++i) {
        // The counter holds the cash payments made so far: 4 makes the next one the fifth, 0 makes
        // it the first.
        odeme->toplamNakitOdeme = i % 5 == 0 ? 4 : 0;  // the next one is the 5th, or not
        // Cash mode straight away, as the terminal does on a draw of 1.
        while (true) {
            // No guest is needed here, as the step is given its amount directly. When a card is
            // drawn it is paid off with 150 and the draw is repeated until cash comes up.
            odeme->OdemeAsamasinaGec(150);
            if (NakitModu()) break;
            odeme->OdemeButonDegeri("150");
            odeme->POS_OKBTN();
        }
        Ilerle(0.35f);
        const std::string alinan = odeme->nakitReceived_txt->text;
        const std::string kesir = alinan.substr(alinan.size() - 3);
        if (i % 5 == 0) {
            EXPECT_TRUE(kesir == ".25" || kesir == ".50") << alinan;
            kesirler.insert(kesir);
        } else {
            EXPECT_EQ(kesir, ".00") << alinan;
        }
        // In cash mode this is the change to give back, not the rent, so handing it over as one
        // amount settles the payment.
        const float degisim = odeme->odenecekDeger;
        odeme->OdemeNakitButonDegeri(degisim);
        odeme->Nakit_OKBTN();
        Ilerle(0.6f);
    }
    // Eight of the 40 rounds are a fifth payment, and under the fixed seed both fractions turn up
    // among them.
    EXPECT_EQ(kesirler.size(), 2u);
}

TEST_F(ReceptionTest, TwoDayBookingAtFortyCreditsEightyAtOnceAndReportsIt) {
    BaslatMisafir();
    OdaHazirla(2, 40);
    MisafirGelsin();
    // The drawn stay is replaced, so the rent is certain to be 2 x 40 = 80.
    kuyruk->allBekleyenMusteri.front().kalacagiGunSayisi = 2;
    const int32_t coin = dc->playerVeri.coin;
    EXPECT_EQ(dc->GetOdenecekMiktar(2, 2), 80);
    pc->OdaBTN(2);
    pc->CheckInBTN();
    Ilerle(1.0f);
    odeme->OdemeButonDegeri("80");
    odeme->POS_OKBTN();
    // No time is advanced after the OK, so the coins, the day report and the saved room file must
    // all be up to date at once.
    EXPECT_EQ(dc->playerVeri.coin, coin + 80);
    EXPECT_EQ(dc->raporGunSonu.odaKiralama, 80);
    EXPECT_EQ(Bildirim(), "<color=green>$80 won!</color>");
    EXPECT_EQ(dc->allOda[2].kalanGun, 2);
    EXPECT_EQ(pc->allOdaBTN[2]->sprite, pc->doluButonGrafik);
    const std::string dosya = ReadText(OdaYolu(2));
    EXPECT_NE(dosya.find("\"odaDolu\":true"), std::string::npos) << dosya;
    // The reported room number is the id plus 1, and cash is the balance after the rent was added.
    const std::pair<const char*, int64_t> beklenen[] = {
        {"day_id", 1}, {"room_id", 3}, {"checkin_price", 80}, {"checkin_days", 2}, {"cash", coin + 80}, {"energy", 0}};
    for (auto [ad, deger] : beklenen) EXPECT_EQ(OlayParametresi("room_checkin", ad), deger) << ad;
    // The screen slides back in 2 s later.
    Ilerle(2.5f);
    EXPECT_FLOAT_EQ(ui->PC_PNL->anchoredPosition.x, 0.0f);
}

TEST_F(ReceptionTest, ReceptionistBooksTheFirstSuitableRoomButNotThePlayersOne) {
    BaslatMisafir();
    OdaHazirla(1, 40);
    OdaHazirla(3, 40);
    const int32_t coin = dc->playerVeri.coin;
    pc->RecepsionistOdaBTNTikladi();  // nobody waiting
    EXPECT_TRUE(dc->allOda[1].odaBos);

    MisafirGelsin();
    kuyruk->allBekleyenMusteri.front().kalacagiGunSayisi = 1;
    // Marks room 1 as the one the player is working on. It would be the first suitable room, so
    // the receptionist has to pass over it and take room 3.
    dc->IslemdekiOdayiAta(1);
    pc->RecepsionistOdaBTNTikladi();
    EXPECT_TRUE(dc->allOda[1].odaBos);
    EXPECT_TRUE(dc->allOda[3].odaDolu);
    EXPECT_EQ(dc->playerVeri.coin, coin + 40);
    EXPECT_FLOAT_EQ(Panel(), OdemePNL::kGizliY);  // no payment step
    // Once the player's hold is lifted, room 1 can be booked for the next guest.
    dc->IslemdekiOdaIptal();
    MisafirGelsin();
    pc->RecepsionistOdaBTNTikladi();
    EXPECT_TRUE(dc->allOda[1].odaDolu);
}

}  // namespace
