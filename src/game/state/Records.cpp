/*
 * Keeps the queue of ordered item ids in step with its stored preference, cancels entries in a
 * delivery box, and registers the catalog's enums and structs by name. Each change to the queue
 * goes through GuncelDegeriAyarla, which rewrites the whole text with Kodla; Parse turns such text
 * back into ids. GetAllEsya takes the text out of the preference but leaves the list in memory as
 * it was, so ids that should stay queued have to be added again.
 */
#include "game/state/Records.h"

#include <algorithm>
#include <charconv>

#include "content/Registry.h"
#include "engine/storage/Prefs.h"

void KUTU::EsyaIptal(const ESYA& esya) {
    const auto it =
        std::find_if(item.begin(), item.end(), [&](const CANTAITEM& c) { return c.esyaID == esya.esyaID; });
    // An id that is not in the box changes nothing; erasing end() would be undefined.
    if (it != item.end()) item.erase(it);
}

std::string SiradakiSiparis::Kodla(const std::vector<int32_t>& ids) {
    std::string out;
    for (int32_t id : ids) {
        out += std::to_string(id);
        out += ',';
    }
    return out;
}

std::vector<int32_t> SiradakiSiparis::Parse(const std::string& text) {
    std::vector<int32_t> out;
    size_t start = 0;
    // With <= the empty piece after a final comma gets a round of its own: "12,5," yields 12, 5
    // and an empty piece, then start is 6 and the loop ends.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string_view piece(text.data() + start, comma - start);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
        int32_t v = 0;
        if (!piece.empty()) {
            const auto r = std::from_chars(piece.data(), piece.data() + piece.size(), v);
            // The end check rejects "12x", where from_chars would stop after 12 and still report
            // success.
            if (r.ec == std::errc() && r.ptr == piece.data() + piece.size()) out.push_back(v);
        }
        start = comma + 1;
    }
    return out;
}

void SiradakiSiparis::GuncelDegeriAyarla() {
    // An empty queue removes the key, so GetAllEsya answers "null" and not an empty text.
    if (siparisEsyaNo.empty()) {
        if (eng::Prefs::HasKey(kAnahtar)) eng::Prefs::DeleteKey(kAnahtar);
        return;
    }
    // The encoding has no surrounding white space, so it is stored as built.
    guncelDeger = Kodla(siparisEsyaNo);
    eng::Prefs::SetString(kAnahtar, guncelDeger);
}

void SiradakiSiparis::ListeyeEsyaEkle(int32_t no) {
    siparisEsyaNo.push_back(no);
    GuncelDegeriAyarla();
}

void SiradakiSiparis::ListedenEsyaSil(int32_t no) {
    // Only the first match goes: removing 12 from {12, 5, 12} leaves {5, 12}, stored as "5,12,".
    const auto it = std::find(siparisEsyaNo.begin(), siparisEsyaNo.end(), no);
    if (it != siparisEsyaNo.end()) siparisEsyaNo.erase(it);
    GuncelDegeriAyarla();
}

std::string SiradakiSiparis::GetAllEsya() {
    if (!eng::Prefs::HasKey(kAnahtar)) return "null";
    std::string text = eng::Prefs::GetString(kAnahtar);
    eng::Prefs::DeleteKey(kAnahtar);
    return text;
}

REGISTER_ENUM(NeyleAlindi, {{"coin", 0}, {"energy", 1}, {"reklam", 2}});
REGISTER_ENUM(ZorunluEsya, {{"degil", 0}, {"yatak", 1}, {"klozet", 2}});
REGISTER_ENUM(EsyaYeri, {{"zemin", 0}, {"duvar", 1}, {"tavan", 2}, {"zeminwc", 3}});
REGISTER_ENUM(EsyaUstuYeri, {{"hayir", 0}, {"evet", 1}});

REGISTER_STRUCT(ESYA, [](auto& f) {
    f.Field("esyaID", &ESYA::esyaID);
    f.Field("zorunluEsyaTuru", &ESYA::zorunluEsyaTuru);
    f.Field("esyaPrefab", &ESYA::esyaPrefab);
    f.Field("grafik", &ESYA::grafik);
    f.Field("adi", &ESYA::adi);
    f.Field("fiyati", &ESYA::fiyati);
    f.Field("energiFiyati", &ESYA::energiFiyati);
    f.Field("yildizDegeri", &ESYA::yildizDegeri);
    f.Field("gerekliOtelYildizSayisi", &ESYA::gerekliOtelYildizSayisi);
});

REGISTER_STRUCT(EsyaYerlesimi, [](auto& f) {
    f.Field("esyaYeri", &EsyaYerlesimi::esyaYeri);
    f.Field("esyaUstuYeriMi", &EsyaYerlesimi::esyaUstuYeriMi);
});

REGISTER_STRUCT(MenuUrunleri, [](auto& f) { f.Field("allMenuUrunID", &MenuUrunleri::allMenuUrunID); });

REGISTER_STRUCT(OdaSatinAlmaDegeri, [](auto& f) {
    f.Field("paraDegeri", &OdaSatinAlmaDegeri::paraDegeri);
    f.Field("yildizDegeri", &OdaSatinAlmaDegeri::yildizDegeri);
});
