// The reward panels as the game scene's data builds them: wired to UIKontrol, hidden at the start,
// their cards filled from the catalog, and their controls reachable and calling the right reward.
#include <gtest/gtest.h>

#include <functional>

#include "content/Loader.h"
#include "content/Scenes.h"
#include "engine/core/ObjectPath.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"
#include "game/rewards/RewardItemCards.h"
#include "game/rewards/odul.h"
#include "game/services/SDKManager.h"
#include "game/state/StateFixture.h"

using namespace statetest;

namespace {

// Loads the real game scene over the state fixture and drives its reward panels through object
// paths, so an unassigned field or a control that cannot be reached fails here. A test shows a
// panel through UIKontrol, lets the engine run until it has opened, presses a control and reads
// the bag or the coins from DataController. The expected items come from RewardPositions and the
// catalog, so the table of cases needs no item ids. The hotel is named and the tutorial over
// before the scene loads, since its start reads those preferences.
class RewardsDataTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        // This state is static and would leak from one test into the next, so it is reset here and
        // again in TearDown.
        SDKManager::ResetForTests();
        eng::UISystem::SetScreenSizeOverride(glm::ivec2(1280, 720));
        // A named hotel past its tutorial: the first start's name panel would cover the panels.
        eng::Prefs::SetString("otelAdi", "Test Hotel");
        eng::Prefs::SetInt("tutorialNo", -1);
        content::RegisterScenes(*engine);
        ASSERT_TRUE(engine->LoadSceneNow(1)) << "the game scene builds";
        u = eng::FindObjectOfType<UIKontrol>(true);
        dc = DataController::instance.get();
        katalog = AllEsyaKontrol::instance.get();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use these
        // three pointers without checking them.
        ASSERT_TRUE(u && dc && katalog);
    }
    void TearDown() override {
        eng::UISystem::SetScreenSizeOverride(std::nullopt);
        SDKManager::ResetForTests();
        StateFixture::TearDown();
    }

    // Taps `path` the way `press` does: it must be the control a tap at its centre reaches.
    void Press(const std::string& path) {
        std::string neden;
        // Locating first gives the reason in `neden` when the control cannot be reached. A fatal
        // check here ends only Press, and the calling test goes on.
        ASSERT_TRUE(eng::UISystem::Get().LocateControl(path, neden)) << path << ": " << neden;
        const auto found = eng::FindObjectsByPath(engine->scene(), path, false);
        ASSERT_EQ(found.size(), 1u) << path;
        found.front()->GetComponent<eng::Button>()->Press();
    }

    // RewardPositions gives places in the catalog while the bag stores item ids, so each place is
    // translated. The order is kept because the comparison with the bag depends on it.
    std::vector<int32_t> Ids(int32_t odulNo) const {
        std::vector<int32_t> v;
        for (int32_t k : DataController::RewardPositions(odulNo)) v.push_back(katalog->allEsya[size_t(k)].esyaID);
        return v;
    }

    UIKontrol* u = nullptr;
};

// There are two ways to be hidden: an inactive object or parent, and an active object scaled to 0.
bool Gorunur(const eng::Ref<eng::GameObject>& go) {
    return go->activeInHierarchy() && go->transform().localScale().x > 0.0f;
}

TEST_F(RewardsDataTest, EveryPanelIsWiredAndHiddenAtTheStart) {
    ASSERT_TRUE(u->odulEsyaPNL && u->odulEsyaPNL2 && u->odulEsyaPNL_reklam && u->hediyeReklamBTN &&
                u->hediyeReklamBTN_saniye_txt && u->odulPanelReklamli && u->odulPanelBedava && u->reklamParaPNL_txt &&
                u->reklamParaPNLGelecekteki_txt);
    for (auto* p : {&u->odulEsyaPNL, &u->odulEsyaPNL2, &u->odulEsyaPNL_reklam, &u->hediyeReklamBTN,
                    &u->odulPanelReklamli, &u->odulPanelBedava})
        EXPECT_FALSE(Gorunur(*p)) << (*p)->name;
    EXPECT_TRUE(u->paraRvTuru.empty());
}

TEST_F(RewardsDataTest, ItemPanelsShowTheirCatalogItemsAndTheirClaimsGiveRewardsOneTwoAndThree) {
    struct Case {
        // A pointer to member lets the table name the field, which the loop then reads from `u`.
        eng::Ref<eng::GameObject> UIKontrol::*panel;
        std::function<void(UIKontrol&)> goster;
        int32_t odulNo;
        const char* claim;
    };
    const Case cases[] = {
        {&UIKontrol::odulEsyaPNL, [](UIKontrol& x) { x.OdulEsyaPNLGoster(); }, 1, "odulEsyaPNL/ClaimBTN"},
        {&UIKontrol::odulEsyaPNL2, [](UIKontrol& x) { x.OdulEsyaPNL2Goster(); }, 2, "odulEsyaPNL2/ClaimBTN"},
        {&UIKontrol::odulEsyaPNL_reklam, [](UIKontrol& x) { x.OdulEsyaPNLGosterReklamli(3); }, 3,
         "odulEsyaPNL_reklam/ClaimBTN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.claim);
        // The check after the claim compares the whole bag, so items from the previous case must
        // go first.
        dc->playerVeri.allCantaEsyaID.clear();
        dc->playerVeri.allCantaEsyaOrderID.clear();
        eng::GameObject* panel = (u->*c.panel).get();
        c.goster(*u);
        // A panel opens small and grows; half a second brings it to full size before the tap.
        engine->Advance(0.5f);
        const RewardItemCards* kartlar = panel->GetComponent<RewardItemCards>();
        ASSERT_NE(kartlar, nullptr);
        const auto sira = DataController::RewardPositions(c.odulNo);
        ASSERT_EQ(kartlar->cards.size(), sira.size()) << "one card per item";
        for (size_t i = 0; i < sira.size(); ++i) {
            const ESYA& e = katalog->allEsya[size_t(sira[i])];
            EXPECT_TRUE(kartlar->cards[i]->activeSelf());
            EXPECT_EQ(kartlar->pictures[i]->sprite, e.grafik);
            // Without this check a missing picture would pass, because two null sprites compare
            // equal.
            EXPECT_NE(e.grafik, nullptr);
            EXPECT_EQ(kartlar->names[i]->text, e.adi);
        }
        Press(c.claim);
        EXPECT_EQ(dc->playerVeri.allCantaEsyaID, Ids(c.odulNo));
        // A claimed panel closes one second after the claim, so 1.1 s is just past it.
        engine->Advance(1.1f);
        EXPECT_FALSE(panel->activeSelf());
    }
}

TEST_F(RewardsDataTest, GiftButtonReopensThePackAndItsCloseControlDeclines) {
    u->OdulEsyaPNLGosterReklamli(3);
    engine->Advance(0.5f);
    Press("odulEsyaPNL_reklam/CloseBTN");
    EXPECT_FALSE(u->odulEsyaPNL_reklam->activeSelf());
    EXPECT_EQ(u->hediyeReklamBTN_saniye_txt->text, "02:58");
    Press("hediyeReklamBTN");
    engine->Advance(0.5f);
    EXPECT_TRUE(u->odulEsyaPNL_reklam->activeSelf());
    // The two waits of 0.5 s add up to one tick, from 02:58 to 02:57. A countdown restarted by the
    // reopening would still show 02:58.
    EXPECT_EQ(u->hediyeReklamBTN_saniye_txt->text, "02:57");
}

TEST_F(RewardsDataTest, MoneyPanelsClaimFromTheirButtons) {
    struct Case {
        bool bedavaAlindi;
        const char* claim;
        int32_t artis;
    };
    // The order matters: claiming the free 500 stores the key that sends the second case to the
    // advertisement panel, which starts at 150.
    for (const Case& c : {Case{false, "odulPanelBedava/ClaimBTN", 500}, Case{true, "odulPanelReklamli/ClaimBTN", 150}}) {
        SCOPED_TRACE(c.claim);
        EXPECT_EQ(eng::Prefs::HasKey(UIKontrol::kBedavaAnahtari), c.bedavaAlindi);
        eng::Scene& s = engine->scene();
        s.BeginBuild();
        eng::GameObject* go = s.CreateGameObject("Reward");
        go->tag = "odul";
        odul* o = go->AddComponent<odul>();
        s.EndBuild();
        u->OdulPaneliniGoster(o);
        const int32_t coin = dc->playerVeri.coin;
        Press(c.claim);
        EXPECT_EQ(dc->playerVeri.coin, coin + c.artis);
        // The Ref reads as null once the object is destroyed, while the raw pointer would dangle.
        const eng::Ref<eng::GameObject> bakilan(go);
        engine->Step(1.0f / 60.0f);
        EXPECT_EQ(bakilan.get(), nullptr) << "the reward looked at is the one taken, even with the safe out";
    }
}

TEST_F(RewardsDataTest, TemplatesCarryTheirKind) {
    struct Case {
        const char* prefab;
        odul::Tur tur;
    };
    for (const Case& c : {Case{"prefabs/rewards.json#MoneyTruck", odul::Tur::car},
                          Case{"prefabs/rewards.json#MoneySafe", odul::Tur::safe}}) {
        SCOPED_TRACE(c.prefab);
        std::vector<std::string> hatalar;
        const eng::PrefabRef p = content::SharedCache()->Prefab(c.prefab, hatalar);
        ASSERT_TRUE(p) << ::testing::PrintToString(hatalar);
        eng::GameObject* go = eng::Instantiate(p, glm::vec3(0), glm::quat(1, 0, 0, 0));
        ASSERT_NE(go, nullptr);
        // The tag is how the reward objects are looked up, so a template without it would not be
        // found.
        EXPECT_EQ(go->tag, "odul");
        const odul* o = go->GetComponent<odul>();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->odulTuru, c.tur);
    }
}

}  // namespace
