/*
 * Runs the reception computer's room buttons and check-in pane. Pressing a room fills the pane and
 * stores the room in islemdekiOdaIDNo; CheckInBTN prices the stay of the guest at the front of the
 * queue and passes the amount to the payment terminal; MusteriyiOdayaGonder then books the room
 * and sends the guest there. Between those steps nothing is reserved, so each one reads the queue
 * and the stored room again. RecepsionistOdaBTNTikladi books in one go, with no pane or terminal.
 */
#include "game/guests/PC_Kontrol.h"

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/guests/Income.h"
#include "game/guests/MusteriKontrol.h"
#include "game/guests/OdemePNL.h"
#include "game/rooms/Oda.h"
#include "game/state/DataController.h"
#include "game/ui/TutorialKontrol.h"
#include "game/ui/UIKontrol.h"
#include "game/ui/Widgets.h"

namespace {

UIKontrol* UI() {
    return eng::FindObjectOfType<UIKontrol>(/*includeInactive=*/true);
}

}  // namespace

// Keeps the queue in musteri and searches again when that reference is empty, so callers must
// still check for null.
MusteriKontrol* PC_Kontrol::Kuyruk() {
    if (!musteri) musteri = eng::FindObjectOfType<MusteriKontrol>(/*includeInactive=*/true);
    return musteri.get();
}

void PC_Kontrol::Start() {
    Kuyruk();
    SagMenuReset();
    TumOdalariGoster();
}

void PC_Kontrol::TumOdalariGoster() {
    if (DataController* dc = DataController::instance.get())
        for (const ODA& r : dc->allOda) DegerleriAta(r);
}

// A room id without a button is ignored, so there may be more rooms than buttons. The value deger
// switches the button component itself on or off, and the lock child is found by its name.
void PC_Kontrol::ButonTiklanirliginiAyarla(int32_t butonID, int32_t toplamKalinacakGun,
                                           const eng::SpriteRef& butonGrafik, bool deger, bool isKilitli) {
    (void)toplamKalinacakGun;  // the screen shows no day count on the room buttons
    if (butonID < 0 || static_cast<size_t>(butonID) >= allOdaBTN.size()) return;
    eng::Image* img = allOdaBTN[butonID].get();
    if (!img) return;
    img->sprite = butonGrafik;
    if (eng::Button* b = img->GetComponent<eng::Button>()) b->SetEnabled(deger);
    for (eng::Transform* c : img->transform().children())
        if (c->gameObject()->name == "kilitGrafik") c->gameObject()->SetActive(isKilitli);
}

// The order of the tests decides. A locked room that is also marked empty gets the lock graphic
// and a dead button, because odaKilitli is tested first. An empty room short of items stays
// clickable so that OdaBTN can tell the player what it needs. With no flag set the button keeps
// its last look.
void PC_Kontrol::DegerleriAta(const ODA& veri) {
    const int32_t id = veri.odaID;
    if (veri.odaKilitli)
        ButonTiklanirliginiAyarla(id, 0, kilitliButonGrafik, false, true);
    else if (veri.odaBos && veri.OdadaTumZorunluEsyalarVarMi())
        ButonTiklanirliginiAyarla(id, veri.kalanGun, bosButonGrafik, true, false);
    else if (veri.odaBos)
        ButonTiklanirliginiAyarla(id, 0, eksikButonGrafik, true, false);
    else if (veri.odaDolu)
        ButonTiklanirliginiAyarla(id, veri.kalanGun, doluButonGrafik, false, false);
    else if (veri.odaKirli)
        ButonTiklanirliginiAyarla(id, veri.kalanGun, kirliButonGrafik, false, false);
}

// The highlighted button is recognised by its sprite, not by an id. It goes back to the empty
// graphic, which fits because OdaBTN returns before highlighting a room that lacks its items. The
// stored islemdekiOdaIDNo is left alone.
void PC_Kontrol::SagMenuReset() {
    if (eng::Button* b = checkInBTN.get()) b->interactable = false;
    for (auto* l : {&name_txt, &room_txt, &day_txt, &odaFiyat_txt, &odaFiyatGunluk_txt}) widgets::SetText(*l, "");
    // Without the check that a selected graphic is set, buttons with no sprite could match the
    // unset one and be painted as empty.
    for (const auto& r : allOdaBTN)
        if (eng::Image* img = r.get(); img && secilenButonGrafik && img->sprite == secilenButonGrafik)
            img->sprite = bosButonGrafik;
}

// Resetting first clears the previous highlight and turns check-in off, so a refused room leaves
// an empty pane and a disabled button.
void PC_Kontrol::OdaBTN(int32_t odaID) {
    SagMenuReset();
    DataController* dc = DataController::instance.get();
    if (!dc || odaID < 0 || static_cast<size_t>(odaID) >= dc->allOda.size()) return;
    const ODA& oda = dc->allOda[odaID];
    if (!oda.OdadaTumZorunluEsyalarVarMi()) {
        // The missing-items notice belongs to furniture placement; until it lands the tutorial line says it.
        if (TutorialKontrol* t = TutorialKontrol::Bul())
            t->BildirimGoster("<color=red>A bed and a toilet are needed in this room!</color>");
        return;
    }
    // Ids count from 0 and the screen from 1, so room id 0 is shown as "1".
    widgets::SetText(room_txt, std::to_string(odaID + 1));
    MusteriKontrol* mk = Kuyruk();
    // The front() below needs a guest in the queue, so this test has to hold before it. With
    // nobody at the desk the pane shows just the room number.
    if (mk && mk->SiradakiGeldiMi()) {
        const MUSTERI& m = mk->allBekleyenMusteri.front();
        widgets::SetText(name_txt, m.adi);
        widgets::SetText(day_txt, std::to_string(m.kalacagiGunSayisi));
        // The price shown comes from KiralamaBedeli, the one charged in CheckInBTN from
        // GetOdenecekMiktar; look at both when pricing changes.
        widgets::SetText(odaFiyat_txt, "$" + std::to_string(oda.KiralamaBedeli(m.kalacagiGunSayisi)));
        widgets::SetText(odaFiyatGunluk_txt, "$" + std::to_string(oda.GunlukOdaKiralamaBedeli()));
        if (eng::Image* img = static_cast<size_t>(odaID) < allOdaBTN.size() ? allOdaBTN[odaID].get() : nullptr)
            img->sprite = secilenButonGrafik;
    }
    // Set only for a room that passed the tests above. After a refused press the older id is still
    // stored, but the check-in button stays off.
    islemdekiOdaIDNo = odaID;
    if (eng::Button* b = checkInBTN.get()) b->interactable = true;
    if (TutorialKontrol* t = TutorialKontrol::Bul()) t->TutorialShow(11, false);
}

// Books nothing: the room and the queue stay as they are until MusteriyiOdayaGonder. The computer
// screen is hidden while the terminal asks for the amount.
void PC_Kontrol::CheckInBTN() {
    MusteriKontrol* mk = Kuyruk();
    DataController* dc = DataController::instance.get();
    if (!mk || mk->allBekleyenMusteri.empty() || islemdekiOdaIDNo < 0 || !dc) return;
    const int32_t miktar =
        dc->GetOdenecekMiktar(islemdekiOdaIDNo, mk->allBekleyenMusteri.front().kalacagiGunSayisi);
    if (OdemePNL* o = eng::FindObjectOfType<OdemePNL>(/*includeInactive=*/true)) o->OdemeAsamasinaGec(miktar);
    if (UIKontrol* ui = UI()) ui->PCPanelGorunurlugu(false);
}

void PC_Kontrol::MusteriyiOdayaGonder() {
    MusteriKontrol* mk = Kuyruk();
    DataController* dc = DataController::instance.get();
    // The terminal only runs for a check-in, but the queue may have emptied (a guest object removed).
    if (!dc || !mk || mk->allBekleyenMusteri.empty() || islemdekiOdaIDNo < 0) return;
    const int32_t id = islemdekiOdaIDNo;
    // Putting the full graphic over the selected one keeps the SagMenuReset below from finding
    // this button and turning it back to empty.
    ButonTiklanirliginiAyarla(id, mk->allBekleyenMusteri.front().kalacagiGunSayisi, doluButonGrafik, false, false);
    dc->OdayiRezerveEt(id, mk->allBekleyenMusteri.front().kalacagiGunSayisi, true);
    Oda* oda = static_cast<size_t>(id) < dc->allOdaOBJ.size() ? dc->allOdaOBJ[id].get() : nullptr;
    // Last use of the current guest: the stay must be read from front() before this call moves the
    // queue on. Without a room object the guest point passed is null.
    mk->BirsonrakiMusteriyeGec(oda ? oda->GuestPoint() : nullptr, id);
    SagMenuReset();
    for (Income* inc : eng::FindObjectsOfType<Income>(/*includeInactive=*/true)) inc->ChekinArtir();
    TutorialKontrol* t = TutorialKontrol::Bul();
    // In tutorial step 11 the screen closes after the check-in; otherwise it comes back, since
    // CheckInBTN had hidden it.
    if (t && t->currentTutorialNo == 11) {
        CikisBTN();
        return;
    }
    if (UIKontrol* ui = UI()) ui->PCPanelGorunurlugu(true);
}

void PC_Kontrol::CikisBTN() {
    SagMenuReset();
    if (UIKontrol* ui = UI()) ui->PCPanelKapat();
}

// Takes the first suitable room in list order. With room 0 full, room 1 empty but without a bed
// and room 2 empty and furnished, the guest gets room 2. If none fits, the guest stays in the
// queue.
void PC_Kontrol::RecepsionistOdaBTNTikladi() {
    MusteriKontrol* mk = Kuyruk();
    DataController* dc = DataController::instance.get();
    if (!dc || !mk || !mk->SiradakiGeldiMi()) return;
    const ODA* secilen = nullptr;
    for (const ODA& r : dc->allOda) {
        // The room in dc->islemdekiOda is skipped by comparing addresses, so the loop must walk
        // references into allOda, not copies.
        if (!r.odaBos || !r.OdadaTumZorunluEsyalarVarMi() || &r == dc->islemdekiOda) continue;
        secilen = &r;
        break;
    }
    if (!secilen) return;
    const int32_t id = secilen->odaID;
    islemdekiOdaIDNo = id;
    const int32_t gun = mk->allBekleyenMusteri.front().kalacagiGunSayisi;
    ButonTiklanirliginiAyarla(id, gun, doluButonGrafik, false, false);
    // The last argument is false here and true for a check-in made at the screen.
    dc->OdayiRezerveEt(id, gun, false);
    Oda* oda = static_cast<size_t>(id) < dc->allOdaOBJ.size() ? dc->allOdaOBJ[id].get() : nullptr;
    mk->BirsonrakiMusteriyeGec(oda ? oda->GuestPoint() : nullptr, id);
}

// The fields musteri and islemdekiOdaIDNo are not listed because the code fills them at run time.
REGISTER_COMPONENT(PC_Kontrol, [](auto& f) {
    f.Field("allOdaBTN", &PC_Kontrol::allOdaBTN);
    f.Field("name_txt", &PC_Kontrol::name_txt);
    f.Field("room_txt", &PC_Kontrol::room_txt);
    f.Field("day_txt", &PC_Kontrol::day_txt);
    f.Field("odaFiyat_txt", &PC_Kontrol::odaFiyat_txt);
    f.Field("odaFiyatGunluk_txt", &PC_Kontrol::odaFiyatGunluk_txt);
    f.Field("bosButonGrafik", &PC_Kontrol::bosButonGrafik);
    f.Field("doluButonGrafik", &PC_Kontrol::doluButonGrafik);
    f.Field("kirliButonGrafik", &PC_Kontrol::kirliButonGrafik);
    f.Field("eksikButonGrafik", &PC_Kontrol::eksikButonGrafik);
    f.Field("secilenButonGrafik", &PC_Kontrol::secilenButonGrafik);
    f.Field("kilitliButonGrafik", &PC_Kontrol::kilitliButonGrafik);
    f.Field("checkInBTN", &PC_Kontrol::checkInBTN);
    f.Method("CheckInBTN", &PC_Kontrol::CheckInBTN);
    f.Method("CikisBTN", &PC_Kontrol::CikisBTN);
    f.Method("OdaBTN", &PC_Kontrol::OdaBTN);
});
