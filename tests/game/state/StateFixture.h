#pragma once
// A headless game-state scene built in code: catalog, 14 room objects, a UI controller and the
// DataController, over a fresh temporary data folder and an in-memory preferences store.
#include <gtest/gtest.h>


#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/Prefs.h"
#include "game/rooms/Oda.h"
#include "game/state/AllEsyaKontrol.h"
#include "game/state/DataController.h"
#include "game/ui/UIKontrol.h"
#include "support/TempDir.h"

namespace statetest {

inline constexpr int kOdaSayisi = 14;

using TempDir = testsupport::TempDir;

// Waits for the save writer first, so a file saved a moment ago reads as saved.
inline std::string ReadText(const std::filesystem::path& p) {
    DataController::KayitlariBekle();
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Files in the folder whose name starts with `prefix`.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir,
                                                            const std::string& prefix) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

// A small catalog: ids equal indices; star values chosen so sums are easy to read.
inline std::vector<ESYA> TestKatalog() {
    auto e = [](int32_t id, ZorunluEsya tur, int32_t yildiz, const char* adi) {
        ESYA x;
        x.esyaID = id;
        x.zorunluEsyaTuru = tur;
        x.yildizDegeri = yildiz;
        x.adi = adi;
        return x;
    };
    return {e(0, ZorunluEsya::yatak, 100, "Bed"),  e(1, ZorunluEsya::klozet, 50, "Toilet"),
            e(2, ZorunluEsya::degil, 150, "Lamp"), e(3, ZorunluEsya::degil, 9, "Chair"),
            e(4, ZorunluEsya::degil, 10, "Table"), e(5, ZorunluEsya::degil, 245, "Sofa")};
}

// Unlock terms of room i: 100 * i coins and level 1 + i / 4.
inline OdaSatinAlmaDegeri TestKosul(int i) {
    return {100 * i, 1 + i / 4};
}

class StateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Storage::SetDataPath(dir.path());
        ASSERT_TRUE(prefs.OpenInMemory());
        eng::Prefs::SetCurrent(&prefs);
        eng::Device::OverrideReachability(eng::NetworkReachability::NotReachable);
        engine = std::make_unique<eng::Engine>();
    }
    void TearDown() override {
        engine.reset();
        eng::Prefs::SetCurrent(nullptr);
        eng::Storage::SetDataPath({});
        eng::Device::ClearOverrides();
    }

    // Builds the scene; the controller loads (or creates) everything as it wakes.
    // `hazirla` may add objects (for example HUD widgets) to the UI controller before start-up.
    // `odaHazirla` may give each room object its parts before start-up.
    template <class OdaT = Oda>
    DataController* Baslat(int odaSayisi = kOdaSayisi, std::function<void(UIKontrol&)> hazirla = {},
                           std::function<void(Oda&)> odaHazirla = {}) {
        eng::Scene& s = engine->scene();
        s.BeginBuild();
        katalog = s.CreateGameObject("AllEsyaKontrol")->AddComponent<AllEsyaKontrol>();
        katalog->allEsya = TestKatalog();
        ui = s.CreateGameObject("UIKontrol")->AddComponent<UIKontrol>();
        if (hazirla) hazirla(*ui);
        std::vector<eng::Ref<Oda>> odalar;
        std::vector<OdaSatinAlmaDegeri> kosullar;
        for (int i = 0; i < odaSayisi; ++i) {
            auto* oda = s.CreateGameObject("Oda" + std::to_string(i))->AddComponent<OdaT>();
            oda->odaID = i;
            if (odaHazirla) odaHazirla(*oda);
            odalar.emplace_back(oda);
            kosullar.push_back(TestKosul(i));
        }
        dc = s.CreateGameObject("DataController")->AddComponent<DataController>();
        dc->allOdaOBJ = odalar;
        dc->allOdaDegeri = kosullar;
        s.EndBuild();
        DataController::KayitlariBekle();
        return dc;
    }

    std::filesystem::path OdaYolu(int id) const {
        return dir.path() / ("odaData_" + std::to_string(id) + ".json");
    }
    std::filesystem::path PlayerYolu() const { return dir.path() / "oyuncuVeri.json"; }

    TempDir dir;
    eng::PrefsStore prefs;
    std::unique_ptr<eng::Engine> engine;
    AllEsyaKontrol* katalog = nullptr;
    UIKontrol* ui = nullptr;
    DataController* dc = nullptr;
};

}  // namespace statetest
