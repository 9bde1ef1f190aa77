// Buying rooms, the staircase wall and cleaning.
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/storage/Prefs.h"
#include "game/player/Etkilesim.h"
#include "game/rooms/CopTorbasiPNL.h"
#include "game/rooms/MerdivenKontrol.h"
#include "game/rooms/Oda.h"
#include "game/rooms/cop.h"
#include "game/services/Analitik.h"
#include "game/services/RemoteConfigManager.h"
#include "game/state/AllEsyaKontrol.h"
#include "game/state/DataController.h"
#include "game/ui/TutorialKontrol.h"
#include "game/ui/UIKontrol.h"

namespace {

// Rooms 1..13 take their price from the remote configuration, in this order.
constexpr int32_t RemoteConfigManager::*kUzakFiyat[] = {
    &RemoteConfigManager::odaikifiyati,   &RemoteConfigManager::odaucfiyati,
    &RemoteConfigManager::odadortfiyati,  &RemoteConfigManager::odabesfiyati,
    &RemoteConfigManager::odaaltifiyati,  &RemoteConfigManager::odayedifiyati,
    &RemoteConfigManager::odasekizfiyati, &RemoteConfigManager::odadokuzfiyati,
    &RemoteConfigManager::odaonfiyati,    &RemoteConfigManager::odaonbirfiyati,
    &RemoteConfigManager::odaonikifiyati, &RemoteConfigManager::odaonucfiyati,
    &RemoteConfigManager::odaondortfiyati,
};

// Inactive objects are searched too, because the panel may be hidden when it has to be updated.
CopTorbasiPNL* Checklist() {
    return eng::FindObjectOfType<CopTorbasiPNL>(/*includeInactive=*/true);
}

TutorialKontrol* Tutorial() {
    return TutorialKontrol::instance.get();
}

Analitik* Analytics() {
    return Analitik::instance.get();
}

// The clean, free state a finished cleaning leaves.
void TemizVeBos(ODA& r) {
    // The lock is cleared as well, so this must be applied only to rooms already bought.
    r.allCopMiktari = 0;
    r.perdeAcildiMi = true;
    r.yatakTemizlendiMi = true;
    r.odaBos = true;
    r.odaDolu = false;
    r.odaKirli = false;
    r.odaKilitli = false;
}

}  // namespace

// The price is looked up in order: the live remote value, then that setting's built-in default,
// then allOdaDegeri. Room 0 and rooms above 13 go straight to the table, and an id outside it
// costs 0.
int32_t DataController::OdaFiyati(int32_t odaID) const {
    if (odaID >= 1 && odaID <= 13) {
        // The table starts at room 1, hence the offset: room 1 reads entry 0, odaikifiyati, and
        // room 13 reads entry 12, odaondortfiyati.
        const auto alan = kUzakFiyat[odaID - 1];
        if (const RemoteConfigManager* rc = RemoteConfigManager::instance.get()) return rc->*alan;
        // Defaults are found by comparing member pointers, so the order of kAnahtarlar need not
        // match kUzakFiyat.
        for (const auto& a : RemoteConfigManager::kAnahtarlar)
            if (a.alan == alan) return a.varsayilan;
    }
    if (odaID >= 0 && static_cast<size_t>(odaID) < allOdaDegeri.size()) return allOdaDegeri[odaID].paraDegeri;
    return 0;
}

int32_t DataController::OdaYildizi(int32_t odaID) const {
    if (odaID >= 0 && static_cast<size_t>(odaID) < allOdaDegeri.size()) return allOdaDegeri[odaID].yildizDegeri;
    return 0;
}

// Every refusal (bad id, already open, too few coins, too few stars) returns before anything is
// changed. After that the room is paid for, unlocked and saved first, and the scene, tutorial,
// gifts and analytics follow from the new state.
void DataController::OdayisatinAl(int32_t odaID) {
    if (odaID < 0 || static_cast<size_t>(odaID) >= allOda.size()) return;
    ODA& r = allOda[odaID];
    // The buy button shows only at locked doors; a second buy must not charge again.
    if (!r.odaKilitli) return;
    UIKontrol* ui = UI();
    const int32_t p = OdaFiyati(odaID);
    // Having exactly the price is enough. Coins are tested before stars, so a player short of both
    // sees only the coin panel.
    if (playerVeri.coin < p) {
        if (ui) ui->YetersizBakiyePNLGoster(nullptr, p);
        return;
    }
    // Compares star levels, not raw points: StarLevel works out the level from the hotel's points
    // and the value of a full star bar.
    if (UIKontrol::StarLevel(playerVeri.otelPuanYildiz, yildizOtelFullDegeri) < OdaYildizi(odaID)) {
        if (ui) ui->YetersizYildizInfoGoster();
        return;
    }
    if (ui) ui->OdaSatiAlBTN_Goster_Gizle();
    ParaDegisimi(-p, true);
    r.odaKilitli = false;
    r.odaBos = true;
    OdaKaydet(r);
    // The scene list may be shorter than the record list or hold an empty reference; the purchase
    // stands either way and only the visual update is skipped.
    if (static_cast<size_t>(odaID) < allOdaOBJ.size())
        if (Oda* o = allOdaOBJ[odaID].get()) o->LoadData(r, false);
    if (TutorialKontrol* t = Tutorial()) {
        t->TutorialShow(6, false);
        t->SiradakiTaskShow(0);
    }
    if (Etkilesim* e = Etkilesim::instance.get()) e->IslemdekiNesneyiBosalt();
    MerdivenKontrolEt();
    if (odaID >= 3 && ui) ui->TebriklerPOPUPGoster();

    const int32_t d = playerVeri.nextDayGun;
    // True while the key is absent, whatever its value would be. For room 1 the key is written
    // here, right after the test; for rooms 2 to 4 this method only reads it.
    auto ilkKez = [](const char* key) { return !eng::Prefs::HasKey(key); };
    if (odaID == 1 && ilkKez("odulEsya2")) {
        eng::Prefs::SetString("odulEsya2", "true");
        if (ui) ui->OdulEsyaPNL2Goster();
        if (Analitik* a = Analytics()) a->TaskTamamlandi(d, 0);
    }
    // Rooms 2..4: their task once (the tutorial sets the key), and for 2 and 3 a gift every time.
    struct OdaGorevi {
        int32_t odaID;
        const char* anahtar;
        void (TutorialKontrol::*tamamla)();
        int32_t reklamliOdul;  // -1: none
    };
    // Room ids count from 0 while the key names count from 1, so id 2 goes with "oda3ac". Buying
    // id 2 completes that task on the first occasion and shows gift 3; id 4 has a task but no
    // gift.
    static constexpr OdaGorevi kGorevler[] = {
        {2, "oda3ac", &TutorialKontrol::Oda3AcGoreviTamamlandi, 3},
        {3, "oda4ac", &TutorialKontrol::Oda4AcGoreviTamamlandi, 4},
        {4, "oda5ac", &TutorialKontrol::Oda5AcGoreviTamamlandi, -1},
    };
    for (const OdaGorevi& g : kGorevler) {
        if (g.odaID != odaID) continue;
        if (ilkKez(g.anahtar)) {
            if (Analitik* a = Analytics()) a->TaskTamamlandi(d, odaID);
            if (TutorialKontrol* t = Tutorial()) (t->*g.tamamla)();
        }
        if (g.reklamliOdul >= 0 && ui) ui->OdulEsyaPNLGosterReklamli(g.reklamliOdul);
    }
    // Scanned after this room was unlocked above, so buying the last locked room is what brings up
    // task 6.
    bool kilitliVar = false;
    for (const ODA& o : allOda) kilitliVar = kilitliVar || o.odaKilitli;
    if (!kilitliVar)
        if (TutorialKontrol* t = Tutorial()) t->SiradakiTaskShow(6);
    if (Analitik* a = Analytics()) a->RoomOpened(d, odaID, playerVeri.coin, 0);
}

void DataController::MerdivenKontrolEt() {
    if (MerdivenKontrol* m = eng::FindObjectOfType<MerdivenKontrol>(/*includeInactive=*/true)) m->DuvarKontrol();
}

// ---- Cleaning ------------------------------------------------------------------------------------

void DataController::OdayaCopEkle(int32_t odaIdNo) {
    if (odaIdNo < 0 || static_cast<size_t>(odaIdNo) >= allOda.size()) return;
    ODA& r = allOda[odaIdNo];
    // Set rather than added to, so a single OdadanCopKaldir brings the count to 0. odaKirli is not
    // touched here, and OdaTemizlendiMi frees the room only if that flag is set as well.
    r.allCopMiktari = 1;
    r.perdeAcildiMi = false;
    r.yatakTemizlendiMi = false;
    Oda* o = static_cast<size_t>(odaIdNo) < allOdaOBJ.size() ? allOdaOBJ[odaIdNo].get() : nullptr;
    if (o) {
        o->PerdeyiAcKapat(false);
        o->YatagiKirlet();
        const AllEsyaKontrol* k = AllEsyaKontrol::instance.get();
        eng::GameObject* sp = o->copSpawnPos.get();
        if (k && k->copPrefab) {
            // Without a spawn point the rubbish appears at the room's own position and is not
            // attached by Yerlestir.
            eng::GameObject* go =
                eng::Instantiate(k->copPrefab, sp ? sp->transform().position() : o->transform().position());
            if (go) {
                if (cop* c = go->GetComponent<cop>(); c && sp) c->Yerlestir(sp->transform());
                o->CopEkle(go);
            }
        }
    }
    // Reached even when the room has no scene object, so the record is saved regardless of what
    // could be shown.
    OdaKaydet(r);
}

void DataController::OdaninPerdesiniAc() {
    if (!islemdekiOda) return;
    ODA& r = *islemdekiOda;
    if (static_cast<size_t>(r.odaID) < allOdaOBJ.size())
        if (Oda* o = allOdaOBJ[r.odaID].get()) o->PerdeyiAcKapat(true);
    r.perdeAcildiMi = true;
    // The checklist is ticked before the check below, which may reset and hide it once the room is
    // finished.
    if (CopTorbasiPNL* p = Checklist()) p->PerdeAcildi();
    OdaTemizlendiMi();
}

void DataController::OdaninYataginiTemizle() {
    if (!islemdekiOda) return;
    ODA& r = *islemdekiOda;
    if (static_cast<size_t>(r.odaID) < allOdaOBJ.size())
        if (Oda* o = allOdaOBJ[r.odaID].get()) o->YatagiDuzelt();
    // The record is what OdaTemizlendiMi tests, so it has to be set before that call; the scene
    // object only shows the result.
    r.yatakTemizlendiMi = true;
    if (CopTorbasiPNL* p = Checklist()) p->YatakTemizlendi();
    OdaTemizlendiMi();
}

void DataController::OdadanCopKaldir() {
    if (!islemdekiOda) return;
    // Never below zero, however many pieces a tap reports.
    if (islemdekiOda->allCopMiktari > 0) --islemdekiOda->allCopMiktari;
    if (CopTorbasiPNL* p = Checklist()) p->CopSilindi();
    OdaTemizlendiMi();
}

// Shared last step of the three cleaning actions, which rely on it to save the room. The result
// says whether the current room is clean, not whether this call freed it: a room that was clean
// before also returns true. With the curtain open and the bed made, removing the last piece of
// rubbish turns the result true.
bool DataController::OdaTemizlendiMi() {
    if (!islemdekiOda) return false;
    ODA& r = *islemdekiOda;
    const bool temiz = r.allCopMiktari <= 0 && r.perdeAcildiMi && r.yatakTemizlendiMi;
    // Only a dirty room is freed: tapping a curtain in a clean or occupied room changes no state.
    if (temiz && r.odaKirli) {
        TemizVeBos(r);
        if (static_cast<size_t>(r.odaID) < allOdaOBJ.size())
            if (Oda* o = allOdaOBJ[r.odaID].get()) o->LoadData(r, false);
        if (CopTorbasiPNL* p = Checklist()) {
            p->ResetYap(&r);
            p->Gizle();
        }
        if (TutorialKontrol* t = Tutorial()) t->TutorialShow(-1, true);
    }
    // Runs for unfinished rooms too, so partial progress, such as only the curtain opened, is
    // kept.
    OdaKaydet(r);
    return temiz;
}

// Finishes any room by id without looking at its rubbish, curtain or bed, and independently of the
// room the player is in. The checklist and tutorial are left alone.
void DataController::OdayiTemizlikciTemizledi(int32_t odaID) {
    if (odaID < 0 || static_cast<size_t>(odaID) >= allOda.size()) return;
    ODA& r = allOda[odaID];
    TemizVeBos(r);
    if (static_cast<size_t>(odaID) < allOdaOBJ.size())
        if (Oda* o = allOdaOBJ[odaID].get()) o->LoadData(r, false);
    OdaKaydet(r);
}
