/*
 * Loads the saved rooms and the player at start-up and writes changed records back. Awake fills
 * allOda, one record per room object with its index equal to the room id, then playerVeri; a file
 * that is missing or cannot be decoded gives way to a fresh record, which is saved at once. The
 * coin, energy and star methods share one pattern: compute the new total, update the record and
 * the display, then save the player. Saves encode into the shared writeBuffer_ and queue the text
 * for writing, so KayitlariBekle must run before the files can be counted on.
 */
#include "game/state/DataController.h"

#include <limits>

#include <spdlog/spdlog.h>

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/Prefs.h"
#include "game/rooms/Oda.h"
#include "game/services/Analitik.h"
#include "engine/storage/SaveQueue.h"
#include "game/state/SaveFormat.h"
#include "game/state/SaveStorm.h"
#include "game/state/Saturate.h"
#include "game/ui/UIKontrol.h"

namespace {

// Keeps an unusable save file for inspection and says so once, naming both paths.
void SetAsideUnreadable(const std::string& path, const std::string& what, const std::string& why) {
    // The move comes first because the caller goes on to save a fresh record under the same path,
    // which would replace the old file.
    const auto aside = eng::Storage::MoveAside(path);
    if (aside)
        spdlog::error("{} {} is unreadable ({}); kept as {} and {}", what, path, why, aside->string(),
                      "started afresh");
    else
        spdlog::error(
            "{} {} is unreadable ({}) and could not be moved aside; started afresh, the file will "
            "be replaced at the next save",
            what, path, why);
}

// A record that parsed but contradicted itself has been mended: the original file is kept aside as for
// an unreadable one and the mended record is saved in its place. One warning says it all.
template <class Save>
void SaveRepaired(const std::string& path, const char* what, const std::vector<std::string>& repairs,
                  Save&& save) {
    std::string list;
    for (const std::string& r : repairs) list += (list.empty() ? "" : "; ") + r;
    // The original must be moved before save() runs, since save() writes to this same path.
    const auto aside = eng::Storage::MoveAside(path);
    spdlog::warn("{} {} contradicted itself and was repaired ({}); the original is kept as {}", what, path,
                 list, aside ? aside->string() : std::string("nothing (it could not be moved aside)"));
    save();
}

// Hands a whole save file to the background writer, which logs `savedMessage` and the path once it is
// on disk.
void WriteSaveFile(const std::string& path, const std::string& json, const char* savedMessage) {
    // Without a data folder the save is dropped with an error, while the record in memory keeps
    // its change and play goes on.
    if (eng::Storage::DataPath().empty()) {
        spdlog::error("No data folder set; {} was not saved", path);
        return;
    }
    eng::Storage::WriteFileAtomicQueued(path, json, savedMessage + path);
}

}  // namespace

void DataController::Awake() {
    // A second instance stops here, before it can load anything or write over the files the first
    // one owns.
    if (!eng::ClaimSingleInstance(instance, this, /*persistent=*/true)) return;
    kutu = KUTU{};
    raporGunSonu = GunSonuRapor{};
    OdaVerileriniYukle();
    PlayerVerileriniYukle();
    // Saved orders are handed out only after the player has loaded, because PlayerVerileriniYukle
    // replaces playerVeri as a whole.
    KayitliTumSiparisEsyalariniVer();
    MerdivenKontrolEt();
    SaveStorm::StartIfAsked(*this);
}

void DataController::OnDestroy() {
    // Writes run in the background, so the last saves may still be queued when the component goes
    // away.
    KayitlariBekle();
}

void DataController::KayitlariBekle() {
    eng::Storage::FlushQueuedWrites();
}

UIKontrol* DataController::UI() {
    // Searches again whenever the cached reference is empty. The result can still be null, so
    // callers test it before use.
    if (!ui_) ui_ = eng::FindObjectOfType<UIKontrol>(/*includeInactive=*/true);
    return ui_.get();
}

std::string DataController::OdaDosyaYolu(int32_t odaID) {
    return eng::Storage::DataPath() + "/odaData_" + std::to_string(odaID) + ".json";
}

std::string DataController::PlayerDosyaYolu() {
    return eng::Storage::DataPath() + "/oyuncuVeri.json";
}

// ---- Rooms ---------------------------------------------------------------------------------------

void DataController::OdaVerileriniYukle() {
    const size_t odaSayisi = allOdaOBJ.size();
    if (allOdaDegeri.size() < odaSayisi)
        spdlog::error("DataController: {} room objects but only {} unlock terms; missing terms count as 0",
                      odaSayisi, allOdaDegeri.size());
    allOda.clear();
    // Reserving the full count keeps push_back from reallocating, which would leave pointers to
    // earlier records dangling.
    allOda.reserve(odaSayisi);
    // Room by room: a missing or unreadable file recreates only that room, so a loaded room's file
    // is never overwritten and no room gets two records.
    for (size_t i = 0; i < odaSayisi; ++i) {
        const int32_t id = static_cast<int32_t>(i);
        std::optional<ODA> kayit = LoadJSONFromFile(id);
        if (!kayit) {
            // OdaOlustur appends the record, saves it and hands it to the room object itself;
            // falling through would handle the room twice.
            OdaOlustur(id);
            continue;
        }
        ODA& oda = *kayit;
        if (oda.odaID != id) {
            spdlog::warn("Room file {} names room {}; read as room {}", OdaDosyaYolu(id), oda.odaID, id);
            // The file's position decides the id. A wrong one left here would send later saves to
            // another room's file, as OdaKaydet builds the path from odaID.
            oda.odaID = id;
        }
        // Repair runs after the id is settled, so the mended record goes back to this room's path,
        // and before the guest reset below, which is therefore not part of that save.
        if (const auto repairs = RepairOda(oda); !repairs.empty())
            SaveRepaired(OdaDosyaYolu(id), "Room file", repairs, [&] { OdaKaydet(oda); });
        oda.OdadaTemizlikciVar(false);
        if (oda.odaDolu) {
            // Guests are not saved: the room comes back dirty. The file keeps saying occupied until
            // the room changes again.
            oda.perdeAcildiMi = false;
            oda.yatakTemizlendiMi = false;
            oda.odaDolu = false;
            oda.odaKirli = true;
            oda.allCopMiktari = 1;
        }
        allOda.push_back(std::move(oda));
        // The flag is true for a record read from disk; OdaOlustur passes false for a fresh one.
        if (Oda* obj = allOdaOBJ[i].get()) obj->LoadData(allOda.back(), true);
    }
}

void DataController::OdalariOlustur() {
    allOda.clear();
    allOda.reserve(allOdaOBJ.size());
    for (size_t i = 0; i < allOdaOBJ.size(); ++i) OdaOlustur(static_cast<int32_t>(i));
}

// Appends at the end of allOda, so calls must come in ascending id order, starting from an empty
// list, for index and id to agree.
void DataController::OdaOlustur(int32_t odaID) {
    ODA oda;
    oda.odaID = odaID;
    // A room beyond the end of allOdaDegeri keeps the default terms of ODA.
    if (static_cast<size_t>(odaID) < allOdaDegeri.size()) {
        oda.satinAlmaDegeri = allOdaDegeri[odaID].paraDegeri;
        oda.satinAlmaYildizDegeri = allOdaDegeri[odaID].yildizDegeri;
    }
    allOda.push_back(std::move(oda));
    OdaKaydet(allOda.back());
    if (Oda* obj = allOdaOBJ[odaID].get()) obj->LoadData(allOda.back(), false);
}

// Returns no record in three cases: the file is missing, cannot be read or cannot be decoded. The
// last two move the file aside first, so the fresh record saved by the caller does not replace it.
std::optional<ODA> DataController::LoadJSONFromFile(int32_t odaID) {
    const std::string path = OdaDosyaYolu(odaID);
    if (eng::Storage::DataPath().empty() || !eng::Storage::Exists(path)) {
        spdlog::warn("Dosya bulunamad\uFFFD: {}", path);
        return std::nullopt;
    }
    const std::optional<std::string> text = eng::Storage::ReadFile(path);
    if (!text) {
        SetAsideUnreadable(path, "Room file", "cannot be read");
        return std::nullopt;
    }
    std::string error;
    std::optional<ODA> oda = DecodeOda(*text, &error);
    if (!oda) SetAsideUnreadable(path, "Room file", error);
    return oda;
}

// The target file follows from oda.odaID, not from the record's place in allOda.
void DataController::OdaKaydet(const ODA& oda) {
    writeBuffer_.clear();
    EncodeOdaTo(writeBuffer_, oda);
    SaveJSONToFile(writeBuffer_, oda.odaID);
}

void DataController::SaveJSONToFile(const std::string& json, int32_t odaID) {
    WriteSaveFile(OdaDosyaYolu(odaID), json, "ODA JSON verisi kaydedildi: ");
}

// Counts the rooms that are not locked, whether they are free, occupied or dirty.
int32_t DataController::GetToplamAcikOda() const {
    int32_t n = 0;
    for (const ODA& oda : allOda)
        if (!oda.odaKilitli) ++n;
    return n;
}

// ---- Player --------------------------------------------------------------------------------------

void DataController::PlayerVerileriniYukle() {
    const std::string path = PlayerDosyaYolu();
    spdlog::info("{}", path);

    std::optional<PlayerData> kayit;
    if (!eng::Storage::DataPath().empty() && eng::Storage::Exists(path)) {
        const std::optional<std::string> text = eng::Storage::ReadFile(path);
        // This reason stands when ReadFile gives no text; otherwise DecodePlayer receives the
        // string to report its own.
        std::string error = "cannot be read";
        if (text) kayit = DecodePlayer(*text, &error);
        if (!kayit) SetAsideUnreadable(path, "Player file", error);
    }

    if (kayit) {
        playerVeri = std::move(*kayit);
        if (const auto repairs = RepairPlayer(playerVeri); !repairs.empty())
            SaveRepaired(path, "Player file", repairs, [&] { PlayerKaydet(); });
        // The preference key marks that the starting energy has been granted. A loaded player
        // without it is set to 50 whatever the file said, and setting the key makes this happen
        // once.
        if (!eng::Prefs::HasKey(kEnergiAtandi)) {
            playerVeri.energi = 50;
            eng::Prefs::SetString(kEnergiAtandi, "true");
        }
    } else {
        // A new player gets the mark too; otherwise the next start would take the loaded record
        // for an unmarked one and reset its energy to 50.
        eng::Prefs::SetString(kEnergiAtandi, "true");
        playerVeri = PlayerData{};
        playerVeri.coin = 250;
        playerVeri.energi = 50;
        // The same base that YildizGuncelDegeriKaydet starts its sum from, before any room adds to
        // it.
        playerVeri.otelPuanYildiz = yildizOtelFullDegeri;
        playerVeri.gun = 1;
        playerVeri.ay = 1;
        playerVeri.yil = 2024;
        PlayerKaydet();
    }

    // Nothing has changed yet, so coins and energy are passed with equal old and new values.
    if (UIKontrol* ui = UI()) {
        ui->CoinGoster(playerVeri.coin, playerVeri.coin, false);
        ui->EnergiGoster(playerVeri.energi, playerVeri.energi, false);
        ui->YildizGoster(playerVeri.otelPuanYildiz);
        ui->AnimasyonluYildizDegeri(0, playerVeri.otelPuanYildiz, false);
        ui->TarihGoster(playerVeri.gun, playerVeri.ay, playerVeri.yil, playerVeri.nextDayGun, false);
    }
    if (Analitik* a = Analitik::instance.get()) a->DayStarted(playerVeri.nextDayGun, playerVeri.coin, 0);
}

void DataController::PlayerKaydet() {
    writeBuffer_.clear();
    EncodePlayerTo(writeBuffer_, playerVeri);
    SaveJSONToFilePLAYER(writeBuffer_);
}

void DataController::SaveJSONToFilePLAYER(const std::string& json) {
    WriteSaveFile(PlayerDosyaYolu(), json, "PLAYER JSON verisi kaydedildi: ");
}

// ---- Coins, energy and star points ----------------------------------------------------------------

void DataController::ParaDegisimi(int32_t miktar, bool paraAnimGosterilsinMi) {
    // Zero takes this branch too and adds nothing. Subtracting a negative amount raises the
    // expense: with gider at 100, a miktar of -50 gives 150.
    if (miktar < 1) {
        // The full amount counts as spent even when the balance was smaller.
        raporGunSonu.gider = SaturateToInt32(static_cast<int64_t>(raporGunSonu.gider) - static_cast<int64_t>(miktar));
    } else if (paraAnimGosterilsinMi) {
        if (UIKontrol* ui = UI()) ui->ParaEfektiOlustur(10);
        // The till sound joins here when the sound service arrives.
    }
    const int32_t eski = playerVeri.coin;
    // The sum is made in 64 bits so that it cannot wrap near the int32 limit, and a debt is cut to
    // zero: 30 coins with a miktar of -50 give -20, stored as 0.
    const int32_t yeni = SaturateToInt32(std::max<int64_t>(0, static_cast<int64_t>(eski) + miktar));
    playerVeri.coin = yeni;
    if (UIKontrol* ui = UI()) ui->CoinGoster(eski, yeni, true);
    PlayerKaydet();
}

void DataController::EnergiDegisimi(int32_t miktar) {
    const int32_t eski = playerVeri.energi;
    // Same rule as for coins: spending more than is left ends at 0, and the caller is not told of
    // the shortfall.
    const int32_t yeni = SaturateToInt32(std::max<int64_t>(0, static_cast<int64_t>(eski) + miktar));
    playerVeri.energi = yeni;
    if (UIKontrol* ui = UI()) ui->EnergiGoster(eski, yeni, true);
    PlayerKaydet();
}

void DataController::YildizGuncelDegeriKaydet() {
    // The total is rebuilt from the base and every room instead of being adjusted, so repeated
    // calls cannot drift. With a base of 1000 and two rooms worth 40 and 25, it is 1065.
    int64_t toplam = yildizOtelFullDegeri;
    for (const ODA& oda : allOda) toplam += oda.GetOdaYildizDegeri();
    const int32_t yeni = SaturateToInt32(toplam);
    const int32_t eski = playerVeri.otelPuanYildiz;
    UIKontrol* ui = UI();
    // The counter reads the stored old value before the new one is stored.
    if (ui) ui->AnimasyonluYildizDegeri(eski, yeni, eski < yeni);
    playerVeri.otelPuanYildiz = yeni;
    if (ui) ui->YildizGoster(yeni);
    PlayerKaydet();
}

REGISTER_COMPONENT(DataController, [](auto& f) {
    f.Field("allOdaOBJ", &DataController::allOdaOBJ);
    f.Field("allOdaDegeri", &DataController::allOdaDegeri);
});
