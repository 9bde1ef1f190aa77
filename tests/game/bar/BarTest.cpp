// The bar cabinet, its crates and the money safe, on small scenes built in code: which crate may start a
// visit, where thrown bottles go and when a visit ends, the drain, and the safe's cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/bar/BarKontrol.h"
#include "game/bar/Dolap.h"
#include "game/bar/Kasa.h"
#include "game/bar/KasaKontrol.h"
#include "game/bar/Kasami.h"
#include "game/player/Etkilesim.h"
#include "game/player/Move.h"
#include "game/state/StateFixture.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The pointers are borrowed from the scene, which owns the objects. Kur sets them anew, so a test
// may call it again once the old objects are destroyed.
class Bar : public statetest::StateFixture {
protected:
    // A cabinet whose slots take the kinds in `kinds` ("0" or "1", in slot order), with a bottle in
    // the slots marked '#' in `full`; the player with its targeting and walking; the throw button.
    void Kur(const std::vector<std::string>& kinds, const std::string& full) {
        eng::Scene& s = engine->scene();
        // Everything is wired between BeginBuild and EndBuild, so Start, which runs on the first
        // step afterwards, finds the references set and the slot list filled.
        s.BeginBuild();
        eng::GameObject* cab = s.CreateGameObject("BarCabinet");
        bar = cab->AddComponent<BarKontrol>();
        for (size_t i = 0; i < kinds.size(); ++i) {
            // The slot's name has to be its kind, so a holder above it carries the unique name and
            // the position. Slot 2, for example, sits at x 0.5 and y 1, at the origin of its
            // holder.
            eng::GameObject* holder = s.CreateGameObject("Slot_" + std::to_string(i), &cab->transform());
            holder->transform().SetLocalPosition({0.25f * static_cast<float>(i), 1.0f, 0.0f});
            eng::GameObject* slot = s.CreateGameObject(kinds[i], &holder->transform());
            bar->allSiseYeri.emplace_back(slot);
            // Having a child is what makes a slot full. A `full` string shorter than `kinds`
            // leaves the remaining slots free.
            if (i < full.size() && full[i] == '#') s.CreateGameObject("Bottle", &slot->transform());
        }
        door = s.CreateGameObject("GlassDoor", &cab->transform())->AddComponent<Dolap>();
        player = s.CreateGameObject("Player");
        move = player->AddComponent<Move>();
        et = player->AddComponent<Etkilesim>();
        et->bar = bar;
        et->dolap = door;
        throwBtn = s.CreateGameObject("FirlatBTN");
        // Scale 0 is the hidden state of the button and scale 1 the shown one, which is what
        // ThrowShown reads.
        throwBtn->transform().SetLocalScale(glm::vec3(0.0f));
        et->firlatBTN = throwBtn;
        viewpoint = s.CreateGameObject("BarCabinetViewPoint");
        viewpoint->transform().SetPosition({0.0f, 0.0f, -2.0f});
        et->dolabaBakmaYeri = viewpoint;
        s.EndBuild();
        engine->Step(kStep);  // Start: the drain begins
    }
    // A crate of `n` bottles of `kind`, carried by the player.
    Kasa* Crate(int kind, int n) {
        // Kur has to run first, since the crate looks for the cabinet in its Start.
        eng::Scene& s = engine->scene();
        s.BeginBuild();
        eng::GameObject* go = s.CreateGameObject("Crate_" + std::to_string(crates++));
        go->tag = "kasa";
        Kasa* k = go->AddComponent<Kasa>();
        for (int i = 0; i < n; ++i) k->allSise.emplace_back(s.CreateGameObject("Bottle_" + std::to_string(i),
                                                                                &go->transform()));
        s.EndBuild();
        engine->Step(kStep);  // Start: finds the cabinet and draws a kind
        // Has to follow the step: Start draws a kind at random and would overwrite one set
        // earlier.
        k->SiseleriAyarla(kind);
        // Puts the crate straight into the player's hands as far as the targeting knows. Its
        // transform is not moved, so the crate stays at the world origin.
        et->islemdekiKasa = k;
        return k;
    }
    bool InView() const { return move->isDolabaBakiliyor; }
    bool ThrowShown() const { return throwBtn->transform().localScale().x == 1.0f; }
    // '#' for a slot holding a bottle, '.' for a free one, in slot order.
    std::string Slots() const {
        std::string out;
        for (const auto& yer : bar->allSiseYeri) out += yer->transform().childCount() > 0 ? '#' : '.';
        return out;
    }
    // Calls the throw directly instead of pressing the button. After one step the slot is already
    // taken, while the bottle is still on its way.
    void Throw(Kasa* k) {
        k->SiseFirlat();
        engine->Step(kStep);
    }

    BarKontrol* bar = nullptr;
    Dolap* door = nullptr;
    eng::GameObject* player = nullptr;
    Move* move = nullptr;
    Etkilesim* et = nullptr;
    eng::GameObject* throwBtn = nullptr;
    eng::GameObject* viewpoint = nullptr;
    // Gives each crate its own name. It is not reset by Kur, so names stay unique over the rows of
    // a table.
    int crates = 0;
};

TEST_F(Bar, AVisitStartsOnlyWithAFreeSlotOfTheCratesKindAndABottleInIt) {
    struct Case {
        const char* what;
        std::string full;
        int kind;
        int bottles;
        bool starts;
    };
    // Slots: "0" "1" "0" "1".
    const Case cases[] = {
        {"kind 1 with every slot 1 full, slots 0 free", ".#.#", 1, 3, false},
        {"kind 0 in the same cabinet", ".#.#", 0, 3, true},
        {"kind 1 with one slot 1 free", ".#..", 1, 3, true},
        {"an empty crate", "....", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kur({"0", "1", "0", "1"}, c.full);
        Kasa* k = Crate(c.kind, c.bottles);
        // The flag is set by hand because this crate has had no bottles at all, so no throw has
        // come along to set it.
        if (c.bottles == 0) k->kasaBosMu = true;
        // Starts well away from the view point, so that the distance check below tells a visit
        // that moved the player from a refused one that left it standing.
        player->transform().SetPosition({3.0f, 0.0f, 3.0f});
        et->DolabaBak();
        EXPECT_EQ(InView(), c.starts);
        EXPECT_EQ(ThrowShown(), c.starts);
        EXPECT_EQ(door->dolapAcikMi, c.starts);
        engine->Advance(0.6f);
        EXPECT_EQ(glm::distance(player->transform().position(), viewpoint->transform().position()) < 1e-3f, c.starts);
        // Clears the scene for the next row. A crate finds its cabinet by itself in Start, and a
        // leftover cabinet could be found in place of the new one.
        for (const auto& go : engine->scene().objects()) engine->scene().Destroy(go.get());
        engine->Step(kStep);
    }
}

TEST_F(Bar, AThrownBottleJumpsIntoTheFirstFreeSlotOfItsKind) {
    // For a crate of kind 1, slot 0 is full and slot 1 is of the other kind, so slot 2 is the
    // first that fits. Slot 4 fits too and has to stay free.
    Kur({"1", "0", "1", "0", "1"}, "#....");
    Kasa* k = Crate(1, 3);
    eng::GameObject* bottle = k->allSise[0].get();
    // The crate stands at the origin, so the bottle starts at height 0 and the slot is at height
    // 1. The highest point of the path must then lie between 1.05 and 1.25.
    const glm::vec3 from = bottle->transform().position();
    et->DolabaBak();
    Throw(k);
    eng::GameObject* slot = bar->allSiseYeri[2].get();
    EXPECT_EQ(bottle->transform().parent(), &slot->transform()) << "the slot's child at once";
    EXPECT_EQ(Slots(), "#.#..");
    // Counts the bottles already thrown and is at the same time the index of the next one in
    // allSise.
    EXPECT_EQ(k->siradakiSise, 1);
    // A hop of 0.25 on the way: above both ends, never by more than the hop.
    float highest = from.y;
    // These 33 frames and the one in Throw make about 0.57 s, by which time the bottle must be at
    // rest in the slot. The height is sampled each frame because the peak lies somewhere on the
    // way.
    for (int i = 0; i < 33; ++i) {
        engine->Step(kStep);
        highest = std::max(highest, bottle->transform().position().y);
    }
    const float top = std::max(from.y, slot->transform().position().y);
    EXPECT_GT(highest - top, 0.05f);
    EXPECT_LE(highest - top, 0.25f + 1e-4f);
    EXPECT_NEAR(glm::distance(bottle->transform().position(), slot->transform().position()), 0.0f, 1e-4f);
    // The bottle ends upright in the slot's own space: its local rotation is the identity,
    // whichever sign the quaternion has.
    EXPECT_NEAR(std::abs(glm::dot(bottle->transform().localRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
    EXPECT_TRUE(InView()) << "slots of its kind are left";
}

TEST_F(Bar, AThrowWithNoFreeSlotEndsTheVisitAndStillCountsTheBottle) {
    // Slots 0 and 2 take kind 1 and slot 0 is full, so there is room for one bottle of the four.
    // Slot 3, the last in the list, is of the other kind, so filling slot 2 does not end the visit
    // yet.
    Kur({"1", "0", "1", "0"}, "#...");
    Kasa* k = Crate(1, 4);
    et->DolabaBak();
    ASSERT_TRUE(InView());
    Throw(k);  // into slot 2, the last free "1"
    EXPECT_TRUE(InView());
    Throw(k);  // nowhere to go
    EXPECT_FALSE(InView());
    EXPECT_FALSE(ThrowShown());
    EXPECT_FALSE(door->dolapAcikMi);
    // The failed throw moves the counter on as well, from 1 to 2, so bottle 1 is passed over
    // although it still sits in the crate. With 2 of 4 counted the crate is not empty.
    EXPECT_EQ(k->siradakiSise, 2);
    EXPECT_FALSE(k->KasaBosMu());
    EXPECT_EQ(k->allSise[1]->transform().parent(), &k->transform()) << "the bottle stays in the crate";
    EXPECT_EQ(Slots(), "#.#.");
    EXPECT_TRUE(bar->SiseAzaltFunc.IsRunning()) << "the drain goes on after the visit";
    // The next visit with this crate is refused: still no free slot of its kind.
    et->DolabaBak();
    EXPECT_FALSE(InView());
}

TEST_F(Bar, AVisitEndsWhenTheCrateIsEmptyOrABottleLandsInTheLastSlot) {
    struct Case {
        const char* what;
        std::vector<std::string> kinds;
        std::string full;
        int bottles;
        int throwsInView;  // throws before the visit ends
        bool empty;
        std::string after;
    };
    // The last slot means the last in list order, not the last free one. In the second row a
    // bottle of kind 0 goes to slot 3 and ends the visit with two bottles left and slot 2 still
    // free. In the first row slots 1 and 2 take both bottles and slot 3 stays free, so the empty
    // crate ends it. In the third row both happen on the same throw.
    const Case cases[] = {
        {"the crate runs out", {"0", "0", "0", "0", "1"}, "#....", 2, 2, true, "###.."},
        {"the last slot fills first", {"0", "0", "1", "0"}, "##..", 3, 1, false, "##.#"},
        {"the last bottle into the last slot", {"0", "0"}, "..", 2, 2, true, "##"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kur(c.kinds, c.full);
        Kasa* k = Crate(0, c.bottles);
        et->DolabaBak();
        ASSERT_TRUE(InView());
        for (int i = 0; i < c.throwsInView; ++i) {
            // Checked before each throw, so a visit that ends too early is caught at the throw
            // where it happened.
            EXPECT_TRUE(InView()) << "throw " << i;
            Throw(k);
        }
        EXPECT_FALSE(InView());
        EXPECT_FALSE(door->dolapAcikMi);
        EXPECT_EQ(k->KasaBosMu(), c.empty);
        EXPECT_EQ(k->siradakiSise, c.throwsInView);
        EXPECT_EQ(Slots(), c.after);
        for (const auto& go : engine->scene().objects()) engine->scene().Destroy(go.get());
        engine->Step(kStep);
    }
}

TEST_F(Bar, TheDrainTakesABottleEveryTenSecondsInSlotOrderButNotDuringAVisit) {
    // The step inside Kur starts the drain, so its time runs from here. Slots 1, 2 and 4 are full
    // and have to go in that order: 1 at 10 s, 2 at 20 s.
    Kur({"0", "1", "0", "1", "0"}, ".##.#");
    engine->Advance(9.9f);
    EXPECT_EQ(Slots(), ".##.#");
    engine->Advance(0.2f);
    EXPECT_EQ(Slots(), "..#.#") << "the first full slot, at 10 s";
    engine->Advance(10.0f);
    EXPECT_EQ(Slots(), "....#");

    // From the moment the player looks in until the visit ends nothing drains.
    Kasa* k = Crate(1, 1);
    et->DolabaBak();
    // Long enough for three drains if the visit did not hold them back.
    engine->Advance(35.0f);
    EXPECT_EQ(Slots(), "....#");
    Throw(k);  // the crate is empty: the visit ends and the drain starts over
    EXPECT_FALSE(InView());
    // Slot 1 is the first of kind 1, so the bottle lands there, ahead of the older one in slot 4.
    EXPECT_EQ(Slots(), ".#..#");
    // The ten seconds count from the end of the visit. With the frame inside Throw this stops just
    // short of them, and the next 0.3 s goes past.
    engine->Advance(9.8f);
    EXPECT_EQ(Slots(), ".#..#");
    engine->Advance(0.3f);
    // The newest bottle goes first because the drain follows slot order and not the time a bottle
    // came in.
    EXPECT_EQ(Slots(), "....#");
    engine->Advance(10.0f);
    EXPECT_EQ(Slots(), ".....");
    engine->Advance(30.0f);  // an empty cabinet loses nothing and the drain keeps going
    EXPECT_EQ(Slots(), ".....");
    EXPECT_TRUE(bar->SiseAzaltFunc.IsRunning());
    EXPECT_TRUE(bar->GetBarBosMu("1"));
}

TEST_F(Bar, ACrateDrawsItsKindAndDressesItsBottlesForIt) {
    Kur({"0", "1"}, "..");
    eng::Scene& s = engine->scene();
    s.BeginBuild();
    eng::GameObject* go = s.CreateGameObject("Crate");
    Kasa* k = go->AddComponent<Kasa>();
    auto beer = std::make_shared<eng::Mesh>();
    auto wine = std::make_shared<eng::Mesh>();
    // The index is the kind: 0 is beer with amber, 1 is wine with green. The two colours differ,
    // so a material taken from the wrong index shows up.
    k->allMesh = {beer, wine};
    eng::Material amber, green;
    amber.color = {1.0f, 0.6f, 0.1f, 1.0f};
    green.color = {0.1f, 0.5f, 0.2f, 1.0f};
    k->allMat = {amber, green};
    for (int i = 0; i < 2; ++i)
        k->allSise.emplace_back(s.CreateGameObject("Bottle_" + std::to_string(i), &go->transform()));
    // The renderers have to be there before the crate's Start, since dressing a bottle means
    // setting the mesh and material of its renderer.
    for (auto& b : k->allSise) b->AddComponent<eng::MeshRenderer>();
    s.EndBuild();
    // No kind is drawn until Start, which runs on the next step. The draw is random, so either
    // kind is accepted afterwards.
    EXPECT_EQ(k->siseID, -1);
    engine->Step(kStep);
    EXPECT_TRUE(k->siseID == 0 || k->siseID == 1);
    EXPECT_EQ(k->bar.get(), bar);
    // Going through both kinds makes the second call change what the first one set, so the check
    // cannot pass on the strength of the kind that Start drew.
    for (int id : {1, 0}) {
        k->SiseleriAyarla(id);
        for (auto& b : k->allSise) {
            const auto* mr = b->GetComponent<eng::MeshRenderer>();
            EXPECT_EQ(mr->mesh, id ? wine : beer);
            EXPECT_EQ(mr->material.color, id ? green.color : amber.color);
        }
    }
}

// A player with a camera, and a spawner that puts the safe out in front of it. SetUp ends with one
// step, so the first safe is already out when a test begins.
class Safe : public statetest::StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        eng::Screen::SetSize(eng::Screen::kHeadlessSize);
        // The safe: a reward object tagged "odul", on the interactive layer.
        prefab = std::make_shared<eng::Prefab>(eng::Prefab{"MoneySafe", [](eng::Scene& s, eng::Transform* parent) {
            eng::GameObject* go = s.CreateGameObject("MoneySafe", parent);
            go->tag = "odul";
            go->SetLayer(11);
            go->AddComponent<eng::BoxCollider>()->SetSize({0.9f, 1.1f, 0.8f});
            go->AddComponent<Kasami>();
            return go;
        }});
        eng::Scene& s = engine->scene();
        s.BeginBuild();
        eng::GameObject* player = s.CreateGameObject("Player");
        player->tag = "Player";
        player->SetLayer(8);
        eng::GameObject* camObj = s.CreateGameObject("Camera", &player->transform());
        camObj->tag = eng::Camera::kMainCameraTag;
        camObj->AddComponent<eng::Camera>();
        et = player->AddComponent<Etkilesim>();
        place = s.CreateGameObject("SafePlace");
        place->transform().SetPosition({0.0f, 0.0f, 3.0f});
        // The place is turned by 200 degrees so that the test can tell that a spawned safe takes
        // the position and not the rotation.
        place->transform().SetEulerAngles({0.0f, 200.0f, 0.0f});
        spawner = s.CreateGameObject("SafeSpawner")->AddComponent<KasaKontrol>();
        spawner->paraKasasi = prefab;
        spawner->spawnYeri = place;
        s.EndBuild();
        engine->Step(kStep);
    }
    // Asks the scene anew each time, since safes come and go. A pointer from an earlier call must
    // not be followed once that safe is gone.
    std::vector<Kasami*> Safes() const { return eng::FindObjectsOfType<Kasami>(); }

    eng::PrefabRef prefab;
    Etkilesim* et = nullptr;
    eng::GameObject* place = nullptr;
    KasaKontrol* spawner = nullptr;
};

TEST_F(Safe, GoesAfterThreeMinutesEvenWhileLookedAtAndComesBackAMinuteLater) {
    ASSERT_EQ(Safes().size(), 1u);
    eng::GameObject* first = Safes()[0]->gameObject();
    EXPECT_EQ(first->transform().position(), place->transform().position());
    EXPECT_NEAR(std::abs(glm::dot(first->transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-6f) << "unrotated";
    // The safe came out during the step in SetUp, so the targeting gets one more frame to find it.
    engine->Step(kStep);
    EXPECT_EQ(et->islemdekiNesne.get(), first) << "the player looks at it";

    // This ends just short of 180 s and the next 0.3 s goes just past it, so the safe must go
    // within that window. Being the player's target does not keep it.
    engine->Advance(180.0f - 0.2f);
    EXPECT_EQ(Safes().size(), 1u);
    EXPECT_EQ(et->islemdekiNesne.get(), first);
    engine->Advance(0.3f);
    EXPECT_TRUE(Safes().empty()) << "gone at 180 s";
    // Both the target and its name have to be cleared along with the safe, or the player would go
    // on pointing at an object that no longer exists.
    EXPECT_EQ(et->islemdekiNesne.get(), nullptr);
    EXPECT_TRUE(et->islemdekiNesneninAdi.empty());

    // The return is bracketed in the same way: still nothing shortly before 240 s from the start,
    // and one safe shortly after.
    engine->Advance(60.0f - 0.3f);
    EXPECT_TRUE(Safes().empty());
    engine->Advance(0.3f);
    ASSERT_EQ(Safes().size(), 1u) << "back 60 s later";
    EXPECT_EQ(Safes()[0]->transform().position(), place->transform().position());

    // The cycle goes on, and a safe already out is not doubled.
    engine->Advance(180.0f);
    EXPECT_TRUE(Safes().empty());
    engine->Advance(30.0f);
    // The safe that came back at 240 s went at 420 s, so the next is due at 480 s. This one is put
    // out by hand at about 450 s and is still there at that moment. Its place at x 5 tells it from
    // a spawned one.
    eng::Instantiate(prefab, glm::vec3(5.0f, 0.0f, 0.0f));
    engine->Advance(31.0f);
    ASSERT_EQ(Safes().size(), 1u);
    EXPECT_EQ(Safes()[0]->transform().position(), glm::vec3(5.0f, 0.0f, 0.0f));
}

}  // namespace
