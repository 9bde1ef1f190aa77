// The bar corner of the real game scene: its data, and a whole cabinet visit by taps as a player makes it,
// from picking a crate up to standing again where the view began.
#include <set>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UISystem.h"
#include "game/bar/BarKontrol.h"
#include "game/bar/Dolap.h"
#include "game/bar/Kasa.h"
#include "game/bar/Kasami.h"
#include "game/player/Etkilesim.h"
#include "game/player/PlayerSceneFixture.h"
#include "game/player/ScriptVerbs.h"

using namespace playertest;

namespace {

// Drives the scene by finger taps and key holds, so input, targeting and UI take part in every
// check. The helpers use googletest's fatal ASSERT macros, which leave just the helper and let the
// calling test run on.
class BarScene : public PlayerScene {
protected:
    // The press and the release each get a frame of their own, so the game sees a finger go down
    // in one step and come up in the next. Both calls must use the same finger id, or the release
    // would belong to another touch.
    void Tap(glm::vec2 px) {
        in().PushFingerDown(7, px);
        engine->Step(kStep);
        in().PushFingerUp(7, px);
        engine->Step(kStep);
    }
    void TapCentre() { Tap(glm::vec2(eng::Screen::size()) * 0.5f); }
    // The step after the move lets the targeting look from the new place, so islemdekiNesne is up
    // to date when the caller reads it.
    void Goto(const std::string& name) {
        std::string why;
        ASSERT_TRUE(scriptverbs::GotoObject(name, why)) << why;
        engine->Step(kStep);
    }
    // A control counts as shown when the UI system can give a screen position for it. The reason
    // for a miss is dropped, since a hidden control is an expected answer here.
    bool Shown(const char* control) {
        std::string why;
        return eng::UISystem::Get().LocateControl(control, why).has_value();
    }
    // Looks the control up afresh for each press and taps the position found, so a hidden or
    // missing control fails with the UI system's own reason instead of tapping at an old place.
    void Press(const char* control) {
        std::string why;
        const auto at = eng::UISystem::Get().LocateControl(control, why);
        ASSERT_TRUE(at.has_value()) << control << ": " << why;
        Tap(*at);
    }
    BarKontrol* Bar() { return Named("Hotel/Lobby/BarCabinet")->GetComponent<BarKontrol>(); }
};

TEST_F(BarScene, TheCabinetCratesAndSafeAreWiredInTheData) {
    BarKontrol* bar = Bar();
    ASSERT_NE(bar, nullptr);
    ASSERT_GE(bar->allSiseYeri.size(), 6u);
    // A slot's name is the kind of bottle it takes, so a set of the names that ends with two
    // entries shows that both "0" and "1" occur.
    std::set<std::string> kinds;
    for (const auto& yer : bar->allSiseYeri) {
        ASSERT_TRUE(yer);
        EXPECT_TRUE(yer->name == "0" || yer->name == "1") << yer->name;
        kinds.insert(yer->name);
    }
    EXPECT_EQ(kinds.size(), 2u) << "both kinds have slots";
    EXPECT_GT(bar->DoluYerSayisi(), 0) << "some slots hold a bottle at start";
    EXPECT_TRUE(bar->GetBarBosMu("0") && bar->GetBarBosMu("1")) << "and some are free";
    EXPECT_TRUE(bar->SiseAzaltFunc.IsRunning());

    Etkilesim* et = body->GetComponent<Etkilesim>();
    ASSERT_NE(et, nullptr);
    EXPECT_EQ(et->bar.get(), bar);
    ASSERT_NE(et->dolap.get(), nullptr);
    EXPECT_TRUE(et->dolap->transform().IsChildOf(&bar->transform()));
    ASSERT_NE(et->dolap->anim.get(), nullptr);
    EXPECT_FALSE(et->dolap->dolapAcikMi);
    ASSERT_NE(et->firlatBTN.get(), nullptr);
    EXPECT_FALSE(Shown("FirlatBTN"));

    const auto crates = eng::FindObjectsOfType<Kasa>();
    EXPECT_GE(crates.size(), 2u);
    for (const Kasa* k : crates) {
        SCOPED_TRACE(k->name());
        EXPECT_EQ(k->tag(), "kasa");
        EXPECT_EQ(k->bar.get(), bar);
        // siseID is the index into allMesh and allMat, which is why it has to be 0 or 1 and both
        // lists have to hold two entries before the bottles' meshes are compared.
        EXPECT_TRUE(k->siseID == 0 || k->siseID == 1);
        EXPECT_FALSE(k->allSise.empty());
        EXPECT_EQ(k->allMesh.size(), 2u);
        EXPECT_EQ(k->allMat.size(), 2u);
        for (const auto& sise : k->allSise)
            EXPECT_EQ(sise->GetComponent<eng::MeshRenderer>()->mesh, k->allMesh[k->siseID]);
    }

    const auto safes = eng::FindObjectsOfType<Kasami>();
    ASSERT_EQ(safes.size(), 1u) << "the spawner puts the safe out at start";
    EXPECT_EQ(safes[0]->tag(), "odul");
    EXPECT_NEAR(glm::distance(safes[0]->transform().position(), Named("Outside/SafePlace")->transform().position()),
                0.0f, 1e-4f);
}

TEST_F(BarScene, ACrateIsCarriedEmptiedIntoTheCabinetAndBinnedAndThePlayerEndsWhereItStood) {
    Etkilesim* et = body->GetComponent<Etkilesim>();
    BarKontrol* bar = Bar();
    Dolap* door = et->dolap.get();
    eng::GameObject* crateObj = Named("Crates/Crate_0");
    Kasa* crate = crateObj->GetComponent<Kasa>();

    Goto("Crates/Crate_0");
    ASSERT_EQ(et->islemdekiNesne.get(), crateObj);
    TapCentre();
    EXPECT_EQ(et->islemdekiKasa.get(), crate);
    engine->Advance(0.6f);
    EXPECT_EQ(crateObj->transform().parent(), &Named("Player/CarryPoint")->transform());
    // The player walks on with it (back from the wall the crate stood at).
    const glm::vec3 picked = At();
    Hold(eng::KeyCode::S, 0.4f);
    EXPECT_GT(glm::distance(At(), picked), 1.5f);

    // The crate in the hands stands in the way of nothing: the cabinet is targeted and tapped past it.
    Goto("Hotel/Lobby/BarCabinet");
    EXPECT_EQ(AtViewCentre(), bar->gameObject());
    EXPECT_EQ(et->islemdekiNesne.get(), bar->gameObject());
    // Place and facing are taken before the tap, because the visit moves the player to the view
    // point and must bring it back here at the end.
    const glm::vec3 stood = At();
    const glm::quat facing = body->transform().rotation();
    const int before = bar->DoluYerSayisi();

    // A tap where the crate is drawn reaches the cabinet behind it.
    const glm::vec3 onCrate = crateObj->transform().TransformPoint({0.0f, 0.2f, 0.0f});
    Tap(glm::vec2(cam->WorldToScreenPoint(onCrate)));
    EXPECT_TRUE(move->isDolabaBakiliyor);
    EXPECT_TRUE(door->dolapAcikMi);
    EXPECT_EQ(door->anim->GetCurrentStateName(), "dolapAcma");
    engine->Advance(0.6f);
    const eng::Transform& view = Named("BarCabinetViewPoint")->transform();
    EXPECT_NEAR(glm::distance(At(), view.position()), 0.0f, 1e-3f);
    EXPECT_NEAR(kamera->xRotation, Etkilesim::kDolapBakisAcisi, 1e-4f);
    EXPECT_TRUE(Shown("FirlatBTN"));
    Hold(eng::KeyCode::W, 0.3f);
    EXPECT_NEAR(glm::distance(At(), view.position()), 0.0f, 1e-3f) << "no walking in the view";

    // The loop throws the whole crate, one bottle a round. With b full slots before, round 0 must
    // leave b + 1 and round 1 b + 2. The cabinet needs enough free slots of the crate's kind, or
    // the visit would end early and the button check would stop the test.
    const int bottles = static_cast<int>(crate->allSise.size());
    for (int i = 0; i < bottles; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Shown("FirlatBTN"));
        Press("FirlatBTN");
        // Gives each bottle time to land. After the last press the same wait also covers the
        // player's way back, which the position check below the loop depends on.
        engine->Advance(0.6f);
        EXPECT_EQ(bar->DoluYerSayisi(), before + i + 1);
    }
    EXPECT_TRUE(crate->KasaBosMu());
    EXPECT_FALSE(move->isDolabaBakiliyor);
    EXPECT_FALSE(door->dolapAcikMi);
    EXPECT_EQ(door->anim->GetCurrentStateName(), "dolapKapama");
    EXPECT_FALSE(Shown("FirlatBTN"));
    EXPECT_NEAR(glm::distance(At(), stood), 0.0f, 0.02f) << "back where the view began";
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_GT(std::abs(glm::dot(body->transform().rotation(), facing)), 0.9999f);

    Goto("OutdoorBin");
    TapCentre();
    EXPECT_EQ(et->islemdekiKasa.get(), nullptr);
    // The hands are empty at once, but the crates are counted after this wait. Two remaining means
    // that three were out before the tap.
    engine->Advance(0.6f);
    EXPECT_EQ(eng::FindObjectsOfType<Kasa>().size(), 2u) << "the crate is gone";
}

}  // namespace
