// Ordering, delivery and the bag: the box being filled, the delivery queue and its stored ids, and
// the player's bag.
#include <algorithm>
#include <charconv>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/storage/Prefs.h"
#include "game/ordering/SiparisKontrol.h"
#include "game/services/Analitik.h"
#include "game/state/DataController.h"
#include "game/ui/TutorialKontrol.h"
#include "game/ui/UIKontrol.h"

namespace {

// Null while no Analitik exists, so every use in this file tests the result before calling through
// it.
Analitik* Analytics() {
    return Analitik::instance.get();
}

TutorialKontrol* Tutorial() {
    return TutorialKontrol::instance.get();
}

// One piece of a stored id list: a decimal int32, surrounding blanks allowed.
bool ParcaOku(std::string_view piece, int32_t& out) {
    while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
    // The whole piece has to be consumed: "12a" parses 12 but fails on the end pointer, while an
    // empty piece and 3000000000 fail on the error code.
    const auto r = std::from_chars(piece.data(), piece.data() + piece.size(), out);
    return r.ec == std::errc() && r.ptr == piece.data() + piece.size();
}

}  // namespace

// ---- The box being filled -----------------------------------------------------------------------

void DataController::KutuyuKaydet() {
    std::vector<int32_t> ids;
    ids.reserve(kutu.item.size());
    for (const CANTAITEM& c : kutu.item) ids.push_back(c.esyaID);
    // An empty box removes the key instead of storing empty text, because start-up takes the key's
    // presence to mean there are items to give back.
    if (ids.empty()) {
        if (eng::Prefs::HasKey(kKutuAnahtari)) eng::Prefs::DeleteKey(kKutuAnahtari);
    } else {
        // Only ids are written. Quantity, price and means of payment are lost on restart, when the
        // pieces go straight into the bag.
        eng::Prefs::SetString(kKutuAnahtari, SiradakiSiparis::Kodla(ids));
    }
}

// Takes one currency, energy or coins, then records the item with what was paid. The ad flag does
// not skip the coin branch: an ad item costs whatever paraDegeri the caller passes.
void DataController::KamyonaEsyaEkle(int32_t esyaid, int32_t miktar, int32_t paraDegeri, bool isReklamlaAlindi,
                                     bool isEnergiyleAlindi, int32_t energiDegeri) {
    if (isEnergiyleAlindi)
        EnergiDegisimi(-energiDegeri);
    else
        ParaDegisimi(-paraDegeri, false);
    CANTAITEM c;
    c.esyaID = esyaid;
    c.esyaMiktar = miktar;
    c.reklamlamiAlindi = isReklamlaAlindi;
    c.energiyleAlindi = isEnergiyleAlindi;
    c.deger = paraDegeri;
    c.energiDeger = energiDegeri;
    kutu.item.push_back(c);
    // Paid items must survive the app ending before the order is placed.
    KutuyuKaydet();
    if (Analitik* a = Analytics())
        a->ItemBuy(playerVeri.nextDayGun, esyaid, paraDegeri, isReklamlaAlindi, playerVeri.coin, playerVeri.energi);
}

// The refund uses the prices in the ESYA passed in, and deger picks the currency; an item got
// through an ad gives nothing back. The box is saved afterwards so that its stored ids follow the
// cancellation.
void DataController::KamyondanEsyayiIptalEt(const ESYA& esyaBilgileri, NeyleAlindi deger) {
    switch (deger) {
        case NeyleAlindi::energy: EnergiDegisimi(esyaBilgileri.energiFiyati); break;
        case NeyleAlindi::coin: ParaDegisimi(esyaBilgileri.fiyati, false); break;
        case NeyleAlindi::reklam: break;
    }
    kutu.EsyaIptal(esyaBilgileri);
    KutuyuKaydet();
}

bool DataController::EsyaPaketlenebilirMi() {
    return !kutu.item.empty();
}

// Moves the box to the end of the delivery queue. The ids are registered with kayitliSiparisler
// before the box is reset and saved, so there is no moment at which neither of the two lists holds
// them.
void DataController::KutuyuPaketle() {
    KUTU yeni;
    yeni.item = kutu.item;
    for (const CANTAITEM& c : yeni.item) kayitliSiparisler.ListeyeEsyaEkle(c.esyaID);
    siradakiSiparisler.push_back(std::move(yeni));
    kutu.DegerleriResetle();
    // The ids now live in the delivery queue's key.
    KutuyuKaydet();
    SiradakiKomyonuOlustur();
}

// Unlike KamyondanEsyayiIptalEt, this gives back neither coins nor energy; it only resets the box
// and brings its stored copy into line.
void DataController::KamyonIptal() {
    kutu.DegerleriResetle();
    KutuyuKaydet();
}

// ---- Trucks -------------------------------------------------------------------------------------

void DataController::SiradakiKomyonuOlustur() {
    // kamyonVarMi keeps deliveries to one truck at a time. With two boxes packed in a row, the
    // first call sends box one and the second returns here; box two leaves when
    // KamyondakiEsyalariAl clears the flag and calls again. The box on the road stays at the front
    // of the queue until then.
    if (siradakiSiparisler.empty() || kamyonVarMi) return;
    kamyonVarMi = true;
    if (SiparisKontrol* sk = eng::FindObjectOfType<SiparisKontrol>(/*includeInactive=*/true))
        sk->SiradakiKamyonuGonder(siradakiSiparisler.front());
}

void DataController::GeriDonusKamyonunuOlustur() {
    if (Kamyonet* k = eng::FindObjectOfType<Kamyonet>()) k->GeriDonusKamyonunuUret();
}

// ---- The bag ------------------------------------------------------------------------------------

void DataController::KamyondakiEsyalariAl() {
    if (siradakiSiparisler.empty()) return;
    // A copy, so the loop does not depend on the queue entry that is erased further down.
    const KUTU b = siradakiSiparisler.front();
    if (b.item.empty()) return;
    if (UIKontrol* ui = UI()) ui->KutuEfektiOlustur(static_cast<int32_t>(b.item.size()));
    for (size_t i = 0; i < b.item.size(); ++i) {
        const CANTAITEM& e = b.item[i];
        // Taken off the stored order list as it enters the bag; otherwise the next start-up would
        // hand out the same piece again.
        kayitliSiparisler.ListedenEsyaSil(e.esyaID);
        // Only the last piece asks for a save, so a box of five writes the player record once.
        const bool son = i + 1 == b.item.size();
        KamyonlaEsyalariEkle(e.esyaID, son);
        if (Analitik* a = Analytics())
            a->ItemLoaded(playerVeri.nextDayGun, e.esyaID, e.deger, e.reklamlamiAlindi, playerVeri.coin, 0);
    }
    if (TutorialKontrol* t = Tutorial()) t->BildirimGoster("Item(s) were taken!");
    // Comes after the loop, so the pieces above were stamped with the order id as it stood before
    // this call.
    if (Analitik* a = Analytics()) a->OrderId(1);
    // The erase and the flag reset both have to precede SiradakiKomyonuOlustur: with the flag
    // still set it would return at once, and without the erase it would send the box just emptied.
    siradakiSiparisler.erase(siradakiSiparisler.begin());
    kamyonVarMi = false;
    SiradakiKomyonuOlustur();
}

// allCantaEsyaID and allCantaEsyaOrderID run in parallel: index k in both is the same piece, so
// each addition pushes to both. Without an Analitik the order id is read straight from its stored
// key, or 0 if there is none.
void DataController::KamyonlaEsyalariEkle(int32_t esyaid, bool tumEsyalarAlindi) {
    playerVeri.allCantaEsyaID.push_back(esyaid);
    const Analitik* a = Analytics();
    playerVeri.allCantaEsyaOrderID.push_back(a ? a->OrderId() : eng::Prefs::GetInt(Analitik::kOrderIdKey, 0));
    if (tumEsyalarAlindi) PlayerKaydet();
}

void DataController::CantayaEsyaEkle(int32_t esyaid) {
    playerVeri.allCantaEsyaID.push_back(esyaid);
    // -1 marks a piece that came from no order, such as a reward. CantadanEsyaAzalt leaves such
    // pieces out of its placement report.
    playerVeri.allCantaEsyaOrderID.push_back(-1);
    PlayerKaydet();
}

// Removes one copy, the first found, together with its order id; an id that is not in the bag
// changes nothing and saves nothing.
void DataController::CantadanEsyaAzalt(int32_t esyaID) {
    auto& ids = playerVeri.allCantaEsyaID;
    auto& orders = playerVeri.allCantaEsyaOrderID;
    const auto it = std::find(ids.begin(), ids.end(), esyaID);
    if (it == ids.end()) return;
    const size_t k = static_cast<size_t>(it - ids.begin());
    // Tolerates an order list shorter than the id list: the missing entry counts as -1.
    const int32_t orderId = k < orders.size() ? orders[k] : -1;
    if (orderId != -1)
        if (Analitik* a = Analytics())
            a->ItemPlaced(playerVeri.nextDayGun, islemdekiOda ? islemdekiOda->odaID : -1, orderId, esyaID,
                          playerVeri.coin, 0);
    ids.erase(it);
    if (k < orders.size()) orders.erase(orders.begin() + static_cast<std::ptrdiff_t>(k));
    // The slot is cleared only once the last copy is gone. Removing 4 from {4, 7, 4} leaves {7,
    // 4}, so the slot stays.
    if (std::find(ids.begin(), ids.end(), esyaID) == ids.end())
        if (UIKontrol* ui = UI()) ui->CantaSlotunuTemizle(esyaID);
    PlayerKaydet();
}

// ---- Start-up -----------------------------------------------------------------------------------

// Ids stored under `text` go into the bag; a bad piece stops the restore there.
void DataController::KayitliIdleriCantayaVer(const std::string& text) {
    std::string_view t(text);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    if (t == "null") return;
    size_t start = 0;
    // The test is <= so that the text after the last comma is visited too. For "5,8," the pieces
    // are "5", "8" and an empty one, which is skipped; start then becomes 5, past the size of 4,
    // and the loop ends.
    while (start <= t.size()) {
        size_t comma = t.find(',', start);
        if (comma == std::string_view::npos) comma = t.size();
        const std::string_view piece = t.substr(start, comma - start);
        if (!piece.empty()) {
            int32_t id = 0;
            if (!ParcaOku(piece, id)) {
                spdlog::error("hata");
                return;
            }
            // Passing true saves after each id, so the pieces before a bad one are already stored
            // when the restore stops.
            KamyonlaEsyalariEkle(id, true);
        }
        start = comma + 1;
    }
}

void DataController::KayitliTumSiparisEsyalariniVer() {
    kayitliSiparisler = SiradakiSiparis{};
    KayitliIdleriCantayaVer(kayitliSiparisler.GetAllEsya());
    // Items paid for but never ordered come back the same way.
    if (eng::Prefs::HasKey(kKutuAnahtari)) {
        const std::string kutudaki = eng::Prefs::GetString(kKutuAnahtari);
        // Deleted before the pieces are given, so a start-up cut short during the restore cannot
        // give them a second time.
        eng::Prefs::DeleteKey(kKutuAnahtari);
        KayitliIdleriCantayaVer(kutudaki);
    }
}
