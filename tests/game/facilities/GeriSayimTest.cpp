// The leisure facilities in the game scene: which sign shows for the stored task and room sub-tasks,
// buying (exact price, too few coins), and a bought facility after a restart.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "content/Scenes.h"
#include "engine/core/ObjectPath.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/facilities/GeriSayim.h"
#include "game/services/Analitik.h"
#include "game/state/StateFixture.h"

namespace {

// The order matters: the first test expects prices to rise along it, and in the second a task
// number n puts the first n names on sale, so task 2 gives the pool and the arcade.
const char* const kTesisler[] = {"Pool", "Arcade", "Gym", "Basketball", "Volleyball"};

class GeriSayimTest : public statetest::StateFixture {
protected:
    void SetUp() override {
        // The fake goes in after the base set-up but before Yukle loads the scene, so events sent
        // while the scene starts are recorded too.
        StateFixture::SetUp();
        Analitik::SetServiceForTests(&analytics);
    }
    void TearDown() override {
        StateFixture::TearDown();
        // The service points at a member of this fixture, so it must be cleared before the fixture
        // object dies. The base tears down first, with the fake still in place.
        Analitik::SetServiceForTests(nullptr);
    }

    // Loads (or reloads, as a restart does) the game scene over the same data folder and preferences.
    void Yukle() {
        content::RegisterScenes(*engine);
        // A failed ASSERT leaves this helper but not the calling test, which runs on with the old
        // `dc`.
        ASSERT_TRUE(engine->LoadSceneNow(1)) << "the game scene builds";
        engine->Advance(0.1f);
        // The load builds the scene's objects anew, so `dc` is fetched again; a test must likewise
        // look up its facility pointers after a second Yukle.
        dc = DataController::instance.get();
        ASSERT_NE(dc, nullptr);
    }
    eng::GameObject* Named(const std::string& path) {
        // Hidden objects have to be found as well, because many checks are about signs and
        // visitors that are switched off. No match or several matches fail the test and give null.
        const auto found = eng::FindObjectsByPath(engine->scene(), path, /*includeInactive=*/true);
        EXPECT_EQ(found.size(), 1u) << path;
        return found.size() == 1 ? found[0] : nullptr;
    }
    GeriSayim* Tesis(const std::string& name) {
        eng::GameObject* go = Named("Facilities/" + name);
        return go ? go->GetComponent<GeriSayim>() : nullptr;
    }
    static void OdaGorevleri(int kac) {
        // Adds keys but never removes any, so going down from 4 to 3 needs the keys deleted first.
        // `kac` must not exceed the number of keys in the array.
        for (int i = 0; i < kac; ++i) eng::Prefs::SetString(GeriSayim::kOdaGorevAnahtarlari[i], "true");
    }
    // The facilities whose buy sign shows; each other one shows its locked sign instead, or no sign once
    // bought.
    std::set<std::string> SatilikOlanlar() {
        std::set<std::string> out;
        for (const char* n : kTesisler) {
            GeriSayim* g = Tesis(n);
            if (!g) continue;
            // activeSelf is the object's own flag, so the result does not depend on whether a
            // parent is hidden.
            const bool buy = g->BuyInfo->activeSelf(), locked = g->KilitInfo->activeSelf();
            if (g->SatinAlindiMi())
                EXPECT_FALSE(buy || locked) << n << ": bought, no sign";
            else
                EXPECT_NE(buy, locked) << n << ": exactly one sign";
            if (buy) out.insert(n);
        }
        return out;
    }
    glm::quat KapiDonusu(const GeriSayim& g, size_t i) {
        return g.allKapi[i]->transform().localRotation();
    }
    void KapilarAcik(const GeriSayim& g) {
        for (size_t i = 0; i < g.allKapi.size(); ++i) {
            // The stored angles are Euler angles in degrees, while glm builds the quaternion from
            // radians.
            const glm::quat want = glm::quat(glm::radians(g.allKapiAci[i]));
            // q and -q are the same rotation, hence the absolute value. The dot product is the
            // cosine of half the angle between the two, so 0.9999 allows a difference of about 1.6
            // degrees.
            EXPECT_GT(std::abs(glm::dot(KapiDonusu(g, i), want)), 0.9999f) << g.allKapi[i]->name;
        }
    }
    size_t TaskOlaylari(int64_t step) const {
        size_t n = 0;
        for (const auto& e : analytics.events) {
            if (e.name != "task_complete") continue;
            const auto* p = FakeAnalyticsService::Param(e, "task_step_id");
            // An event without the parameter adds 0; a match adds 1 through the bool.
            n += p && std::get<int64_t>(p->value) == step;
        }
        return n;
    }

    FakeAnalyticsService analytics;
};

TEST_F(GeriSayimTest, TheSceneWiresEveryFacilityAndPricesRiseInTaskOrder) {
    Yukle();
    int32_t onceki = 0;
    for (const char* n : kTesisler) {  // the order the task list offers them
        SCOPED_TRACE(n);
        GeriSayim* g = Tesis(n);
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(g->BuyInfo && g->KilitInfo && g->buyFiyat_txt);
        // Starting from 0, the strict comparison also demands that the first price is positive.
        EXPECT_GT(g->fiyat, onceki);
        onceki = g->fiyat;
        EXPECT_EQ(g->buyFiyat_txt->text, std::to_string(g->fiyat));
        ASSERT_EQ(g->allKapi.size(), 2u);
        EXPECT_NE(Named(std::string(n) + "/BuySign/BuyBTN")->GetComponent<eng::Button>(), nullptr);
        // Nothing stored yet: the signs stay as laid out, locked.
        EXPECT_FALSE(g->BuyInfo->activeSelf());
        EXPECT_TRUE(g->KilitInfo->activeSelf());
        EXPECT_FALSE(Named(std::string(n) + "/People")->activeSelf());
    }
}

TEST_F(GeriSayimTest, SignsFollowTheStoredTaskOnlyOnceAllFourRoomSubTasksAreDone) {
    // Stored at start-up: only the pool, the first facility of the list, may be bought.
    eng::Prefs::SetInt(GeriSayim::kTaskNoAnahtari, 1);
    // Both preferences are written before the load, so this part checks what the scene reads at
    // start-up. The cases below change them in the running scene and ask for a new check instead.
    OdaGorevleri(4);
    Yukle();
    EXPECT_EQ(SatilikOlanlar(), (std::set<std::string>{"Pool"}));

    struct Case {
        int32_t task;
        int odaGorevleri;
        std::set<std::string> satilik;
    };
    // With four sub-tasks done, task n sells the first n facilities. With three done nothing is
    // for sale, not even at task 9, which lies past the end of the list.
    const Case cases[] = {
        {0, 4, {}},
        {2, 4, {"Pool", "Arcade"}},
        {5, 4, {"Pool", "Arcade", "Gym", "Basketball", "Volleyball"}},
        {1, 3, {}},
        {5, 3, {}},
        {9, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("task " + std::to_string(c.task) + ", sub-tasks " + std::to_string(c.odaGorevleri));
        // Without this, a case with 3 sub-tasks would still find the fourth key left over from a
        // case with 4.
        for (const char* k : GeriSayim::kOdaGorevAnahtarlari) eng::Prefs::DeleteKey(k);
        OdaGorevleri(c.odaGorevleri);
        eng::Prefs::SetInt(GeriSayim::kTaskNoAnahtari, c.task);
        GeriSayim::HepsiniKontrolEt();
        EXPECT_EQ(SatilikOlanlar(), c.satilik);
    }
}

TEST_F(GeriSayimTest, BuyingWithExactlyThePricePaysOnceOpensTheGatesAndStaysBoughtAfterARestart) {
    eng::Prefs::SetInt(GeriSayim::kTaskNoAnahtari, 1);
    OdaGorevleri(4);
    Yukle();
    GeriSayim* pool = Tesis("Pool");
    ASSERT_NE(pool, nullptr);
    // The lowest balance that can pay: it must end at exactly 0. The last test covers one coin
    // less.
    dc->playerVeri.coin = pool->fiyat;
    // An arbitrary day that the analytics event has to carry as its day_id.
    dc->playerVeri.nextDayGun = 4;
    const glm::quat kapali = KapiDonusu(*pool, 0);

    Named("Pool/BuySign/BuyBTN")->GetComponent<eng::Button>()->Press();
    // Calls the method directly, so it gets through even though the button's sign is already
    // hidden. The balance of 0 and the single event for step 5 show that nothing was bought twice.
    pool->BuyBTN();  // a second tap before the sign is gone
    EXPECT_EQ(dc->playerVeri.coin, 0);
    EXPECT_EQ(eng::Prefs::GetString("pool"), "true");
    EXPECT_FALSE(pool->BuyInfo->activeSelf());
    EXPECT_FALSE(pool->KilitInfo->activeSelf());
    EXPECT_TRUE(Named("Pool/People")->activeSelf()) << "its visitors arrive";
    EXPECT_FALSE(Named("Arcade/People")->activeSelf());
    EXPECT_EQ(TaskOlaylari(5), 1u);
    ASSERT_EQ(analytics.events.back().name, "task_complete");
    EXPECT_EQ(std::get<int64_t>(FakeAnalyticsService::Param(analytics.events.back(), "day_id")->value), 4);
    // The file already holds the new balance, with no frame run since the purchase. The comma ends
    // the number, so the whole value is 0.
    EXPECT_NE(statetest::ReadText(PlayerYolu()).find("\"coin\":0,"), std::string::npos);

    engine->Advance(0.5f);
    // Below the limit means that the gate has left its closed position by more than about 1.6
    // degrees after half a second; after 1.1 s in all it must be fully open.
    EXPECT_LT(std::abs(glm::dot(KapiDonusu(*pool, 0), kapali)), 0.9999f) << "still turning";
    engine->Advance(0.6f);
    KapilarAcik(*pool);

    // The task list moves on to the arcade; the pool keeps no sign whatever it says.
    eng::Prefs::SetInt(GeriSayim::kTaskNoAnahtari, 2);
    GeriSayim::HepsiniKontrolEt();
    EXPECT_EQ(SatilikOlanlar(), (std::set<std::string>{"Arcade"}));

    Yukle();  // a restart
    // The pointer from before the load belongs to the old scene.
    pool = Tesis("Pool");
    ASSERT_NE(pool, nullptr);
    EXPECT_FALSE(pool->BuyInfo->activeSelf());
    EXPECT_FALSE(pool->KilitInfo->activeSelf());
    engine->Advance(1.0f);
    KapilarAcik(*pool);
    // After a restart, owning the pool is not enough to show its visitors: the player's position
    // counts too. The arcade's visitors stay hidden from the same spot because it is not bought.
    EXPECT_FALSE(Named("Pool/People")->activeSelf()) << "seen only from outside the hotel";
    engine->scene().FindWithTag("Player")->transform().SetPosition({5.0f, 0.05f, -10.0f});
    engine->Advance(0.1f);
    EXPECT_TRUE(Named("Pool/People")->activeSelf());
    EXPECT_FALSE(Named("Arcade/People")->activeSelf());
    // Task 2 and the four sub-task keys are still stored, so the arcade is on sale again without a
    // call to HepsiniKontrolEt.
    EXPECT_EQ(SatilikOlanlar(), (std::set<std::string>{"Arcade"}));
    EXPECT_EQ(dc->playerVeri.coin, 0);
}

TEST_F(GeriSayimTest, TooFewCoinsOpenTheInsufficientCoinsPanelAndChangeNothing) {
    eng::Prefs::SetInt(GeriSayim::kTaskNoAnahtari, 1);
    OdaGorevleri(4);
    Yukle();
    GeriSayim* pool = Tesis("Pool");
    ASSERT_NE(pool, nullptr);
    UIKontrol* u = eng::FindObjectOfType<UIKontrol>(true);
    ASSERT_TRUE(u && u->yetersizBakiyePNL && u->yetersizBakiyeMiktar_txt);
    dc->playerVeri.coin = pool->fiyat - 1;
    const glm::quat kapali = KapiDonusu(*pool, 0);
    // Drops what the scene reported at start-up, so the count at the end covers the press alone.
    analytics.events.clear();

    Named("Pool/BuySign/BuyBTN")->GetComponent<eng::Button>()->Press();
    // Longer than the 1.1 s in which the bought pool's gates open, so a gate set moving by mistake
    // would be seen.
    engine->Advance(1.2f);
    EXPECT_TRUE(u->yetersizBakiyePNL->activeSelf());
    // The panel names the full price, not the one coin that is missing.
    EXPECT_EQ(u->yetersizBakiyeMiktar_txt->text, std::to_string(pool->fiyat));
    EXPECT_EQ(dc->playerVeri.coin, pool->fiyat - 1);
    // The key must be absent altogether, not stored with another value.
    EXPECT_FALSE(eng::Prefs::HasKey("pool"));
    EXPECT_TRUE(pool->BuyInfo->activeSelf());
    EXPECT_FALSE(Named("Pool/People")->activeSelf());
    EXPECT_GT(std::abs(glm::dot(KapiDonusu(*pool, 0), kapali)), 0.9999f);
    EXPECT_EQ(TaskOlaylari(5), 0u);
}

}  // namespace
