// Guests and the calendar: booking, departure, the room the player is in, and the date change.
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "game/guests/PC_Kontrol.h"
#include "game/guests/musteri.h"
#include "game/rooms/Oda.h"
#include "game/services/Analitik.h"
#include "game/state/DataController.h"
#include "game/ui/TutorialKontrol.h"
#include "game/ui/UIKontrol.h"

namespace {

PC_Kontrol* PC() {
    return eng::FindObjectOfType<PC_Kontrol>(/*includeInactive=*/true);
}

}  // namespace

// Only quotes the price and changes nothing; an unknown room costs 0.
int32_t DataController::GetOdenecekMiktar(int32_t odaIdNo, int32_t gunSayisi) {
    if (odaIdNo < 0 || static_cast<size_t>(odaIdNo) >= allOda.size()) return 0;
    return allOda[odaIdNo].KiralamaBedeli(gunSayisi);
}

void DataController::OdayiRezerveEt(int32_t odaIdNo, int32_t gunSayisi, bool paraAnimGosterilsinMi) {
    if (odaIdNo < 0 || static_cast<size_t>(odaIdNo) >= allOda.size()) return;
    if (Oda* o = allOdaOBJ[odaIdNo].get()) o->OdayaGirilsinMi(false);
    ODA& r = allOda[odaIdNo];
    r.odaDolu = true;
    r.kalanGun = gunSayisi;
    r.odaBos = false;
    r.odaKilitli = false;
    r.odaKirli = false;
    // The whole stay is paid at check-in, at the price of this moment (doubled income included).
    const int32_t miktar = r.KiralamaBedeli(gunSayisi);
    // This saves the player file; the room's own file follows below with OdaKaydet.
    ParaDegisimi(miktar, paraAnimGosterilsinMi);
    // Added here because ParaDegisimi records only expenses in the day report, not income.
    raporGunSonu.odaKiralama += miktar;
    if (TutorialKontrol* t = TutorialKontrol::Bul())
        t->BildirimGoster("<color=green>$" + std::to_string(miktar) + " won!</color>");
    OdaKaydet(r);
    // Sent after the payment, so the coin balance reported already includes it.
    if (Analitik* a = Analitik::instance.get())
        a->RoomCheckin(playerVeri.nextDayGun, odaIdNo, miktar, gunSayisi, playerVeri.coin, 0);
}

void DataController::OdadanMusteriyiCikart(int32_t odaID) {
    if (odaID < 0 || static_cast<size_t>(odaID) >= allOda.size()) return;
    ODA& r = allOda[odaID];
    r.kalanGun = 0;
    r.odaBos = false;
    r.odaDolu = false;
    r.odaKirli = true;
    r.odaKilitli = false;
    // Looks through inactive guests as well and removes at most one, the first whose check-in room
    // matches.
    for (musteri* m : eng::FindObjectsOfType<musteri>(/*includeInactive=*/true)) {
        if (m->checkinOdaID != r.odaID) continue;
        eng::Destroy(m->gameObject());
        break;
    }
    // Comes before LoadData and OdaKaydet, so that whatever it changes in the record is also shown
    // and saved.
    OdayaCopEkle(r.odaID);
    if (Oda* o = allOdaOBJ[odaID].get()) {
        o->OdayaGirilsinMi(true);
        o->LoadData(r, false);
    }
    // Ids count from 0 while the number passed here counts from 1.
    if (TutorialKontrol* t = TutorialKontrol::Bul()) t->OdayiTemizleBilgisi(odaID + 1);
    OdaKaydet(r);
    if (PC_Kontrol* pc = PC()) pc->DegerleriAta(r);
}

void DataController::TarihDegisimi() {
    PlayerData& p = playerVeri;
    // The closing day is reported before nextDayGun moves on; DayStarted at the end then reports
    // the new number.
    if (Analitik* a = Analitik::instance.get()) a->DayEnded(p.nextDayGun, p.coin, 0);
    // Every month has 30 days.
    int32_t gun = p.gun + 1, ay = p.ay, yil = p.yil;
    // The carry runs from day to month to year: day 30 of month 12 in 2024 becomes 31, so the day
    // returns to 1, the month reaches 13 and returns to 1, and the year becomes 2025.
    if (gun >= 31) {
        gun = 1;
        if (++ay >= 13) {
            ay = 1;
            ++yil;
        }
    }
    // A running day count that does not restart with the month or the year.
    p.nextDayGun += 1;
    p.gun = gun;
    p.ay = ay;
    p.yil = yil;
    if (UIKontrol* ui = UI()) ui->TarihGoster(p.gun, p.ay, p.yil, p.nextDayGun, true);
    PlayerKaydet();
    if (Analitik* a = Analitik::instance.get()) a->DayStarted(p.nextDayGun, p.coin, 0);
}
