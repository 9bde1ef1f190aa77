// One frame of physics (collider sync, trigger bookkeeping) and navigation (crowd update) on a
// hotel-sized floor: 1,000 box colliders, a mover and 50 walking agents.
#include <chrono>
#include <cmath>
#include <random>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace eng;

namespace {

constexpr int kRooms = 6;  // 6 x 6 rooms of 10 x 10 m
constexpr float kRoom = 10.0f;
// Boxes made by BuildHotel, floor, walls, zones and movers included; the player and the agents
// come on top.
constexpr int kColliders = 1000;
constexpr int kMovers = 60;  // kinematic boxes sweeping through the rooms' trigger zones
constexpr int kAgents = 50;

GameObject* Box(Scene& s, const glm::vec3& pos, const glm::vec3& size, bool trigger = false) {
    GameObject* go = s.CreateGameObject("box");
    go->transform().SetPosition(pos);
    auto* c = go->AddComponent<BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return go;
}

// Slides back and forth along X.
class Shuttle : public Component {
public:
    glm::vec3 origin{0.0f};
    float phase = 0.0f;
    void Update() override {
        // Set from the origin and the clock instead of added to the last position, so the path
        // never drifts; one sweep there and back takes about 9 s (2 pi / 0.7).
        transform().SetPosition(origin + glm::vec3(std::sin(Time::time() * 0.7f + phase) * 4.0f, 0, 0));
    }
};

class Walker : public Component {
public:
    void Update() override {
        const float t = Time::time();
        // The heading turns one radian per second, so it comes round about every 6.3 s.
        GetComponent<CharacterMover>()->SimpleMove(glm::vec3(std::cos(t), 0, std::sin(t)) * 5.0f);
    }
};

// Sends each agent somewhere new once it arrives.
class Wanderer : public Component {
public:
    // Borrowed from the benchmark function and shared by the agents; it must be set before the
    // first Update, which dereferences it.
    std::mt19937* rng = nullptr;
    void Update() override {
        auto* a = GetComponent<NavAgent>();
        // A pending path is waited out, so an agent is not sent elsewhere before its last request
        // is answered.
        if (!a->pathPending() && a->remainingDistance() < 0.5f) a->SetDestination(RandomPoint(*rng));
    }
    static glm::vec3 RandomPoint(std::mt19937& r) {
        // From 1 to 59 m on the 60 m floor, which keeps points a metre inside the outer walls'
        // lines.
        std::uniform_real_distribution<float> d(1.0f, kRooms * kRoom - 1.0f);
        return {d(r), 0.0f, d(r)};
    }
};

// Builds the scene and returns the number of colliders made.
int BuildHotel(Scene& s, std::mt19937& rng) {
    // Every box must be counted, since the furniture loop fills up to kColliders from here: 1
    // floor, 168 wall pieces, 36 zones and 60 movers make 265, leaving 735 pieces of furniture.
    int count = 0;
    const float extent = kRooms * kRoom;
    // Centred a quarter metre down at half a metre thick, so the walking surface lies at y = 0.
    GameObject* floor = Box(s, {extent / 2, -0.25f, extent / 2}, {extent, 0.5f, extent});
    floor->AddComponent<NavWalkable>();
    ++count;
    // Room walls with a 1.6 m door in every wall segment.
    for (int i = 0; i <= kRooms; ++i)
        for (int j = 0; j < kRooms; ++j) {
            const float a = i * kRoom, b = j * kRoom;
            // Each 10 m side is two 4.2 m pieces centred at 2.1 and 7.9, which leaves the door
            // open from 4.2 to 5.8.
            const float seg = (kRoom - 1.6f) / 2;
            for (int side = 0; side < 2; ++side) {
                const float off = side == 0 ? seg / 2 : kRoom - seg / 2;
                // The same numbers serve both directions: w1 runs along Z at x = a, w2 along X at
                // z = a.
                GameObject* w1 = Box(s, {a, 1.5f, b + off}, {0.2f, 3, seg});
                GameObject* w2 = Box(s, {b + off, 1.5f, a}, {seg, 3, 0.2f});
                w1->AddComponent<NavWalkable>()->area = NavArea::NotWalkable;
                w2->AddComponent<NavWalkable>()->area = NavArea::NotWalkable;
                count += 2;
            }
        }
    // A room entry zone in each room.
    for (int i = 0; i < kRooms; ++i)
        for (int j = 0; j < kRooms; ++j, ++count) Box(s, {i * kRoom + 5, 1, j * kRoom + 5}, {6, 2, 6}, true);
    for (int k = 0; k < kMovers; ++k, ++count) {
        // The position is left at zero because Shuttle's first Update sets it from the origin
        // given below.
        GameObject* m = Box(s, {}, {0.5f, 0.5f, 0.5f});
        m->AddComponent<Rigidbody>();
        auto* sh = m->AddComponent<Shuttle>();
        // One mover per room for the first 36, then a second row 4 m further along Z: k = 40 gives
        // column 4, row 0 and the origin (45, 0.5, 7). A 4 m swing carries the box out of the 6 m
        // zone on both sides, so triggers are both entered and left.
        sh->origin = {(k % kRooms) * kRoom + 5, 0.5f, (k / kRooms % kRooms) * kRoom + 3 + (k / 36) * 4.0f};
        sh->phase = static_cast<float>(k);
    }
    // Furniture fills the rest; not part of the navmesh.
    std::uniform_real_distribution<float> d(0.5f, kRooms * kRoom - 0.5f);
    while (count < kColliders) {
        Box(s, {d(rng), 0.4f, d(rng)}, {0.6f, 0.8f, 0.6f});
        ++count;
    }
    GameObject* player = s.CreateGameObject("player");
    player->transform().SetPosition({5, 0, 5});
    player->AddComponent<CharacterMover>()->SetCenter({0, 1, 0});
    player->AddComponent<Walker>();
    // The extra one is the player's CharacterMover, which did not come from Box.
    return count + 1;
}

// Call after the bake, so the agents have a navmesh to start on. Each Wanderer keeps the address
// of rng, which must stay alive as long as the scene is updated.
void AddAgents(Scene& s, std::mt19937& rng) {
    for (int k = 0; k < kAgents; ++k) {
        GameObject* g = s.CreateGameObject("guest");
        g->transform().SetPosition(Wanderer::RandomPoint(rng));
        auto* a = g->AddComponent<NavAgent>();
        a->speed = 3.5f;
        g->AddComponent<Rigidbody>();
        auto* col = g->AddComponent<CapsuleCollider>();
        col->SetRadius(0.3f);
        col->SetHeight(1.8f);
        col->SetCenter({0, 0.9f, 0});
        g->AddComponent<Wanderer>()->rng = &rng;
    }
}

void BM_PhysicsNavFrame(benchmark::State& state) {
    Engine engine;
    std::mt19937 rng(7);
    const int colliders = BuildHotel(engine.scene(), rng);
    engine.GetSystem<NavWorld>().Bake();
    AddAgents(engine.scene(), rng);
    engine.Advance(2.0f);  // everyone under way
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    auto& pw = engine.GetSystem<PhysicsWorld>();
    state.counters["colliders"] = static_cast<double>(pw.colliderCount());
    // Counted before AddAgents, so the agents' 50 capsules are not in this figure.
    state.counters["built"] = colliders;
    state.counters["contacts"] = static_cast<double>(pw.contactCount());
    state.counters["agents"] = engine.GetSystem<NavWorld>().agentCount();
}
BENCHMARK(BM_PhysicsNavFrame)->Unit(benchmark::kMicrosecond);

// The same frame with each part timed on its own.
void BM_FrameParts(benchmark::State& state) {
    Engine engine;
    std::mt19937 rng(7);
    BuildHotel(engine.scene(), rng);
    engine.GetSystem<NavWorld>().Bake();
    AddAgents(engine.scene(), rng);
    engine.Advance(2.0f);
    auto& pw = engine.GetSystem<PhysicsWorld>();
    auto& nav = engine.GetSystem<NavWorld>();
    using Clock = std::chrono::steady_clock;
    double update = 0, physics = 0, navigation = 0;
    for (auto _ : state) {
        const float dt = 1.0f / 60.0f;
        // Engine::Step is not used here, so the clock is moved on by hand; Shuttle and Walker take
        // their motion from it.
        Time::BeginFrame(dt);
        const auto t0 = Clock::now();
        engine.scene().RunUpdate();
        const auto t1 = Clock::now();
        pw.Step(dt);
        const auto t2 = Clock::now();
        nav.Step(dt);
        const auto t3 = Clock::now();
        update += std::chrono::duration<double, std::micro>(t1 - t0).count();
        physics += std::chrono::duration<double, std::micro>(t2 - t1).count();
        navigation += std::chrono::duration<double, std::micro>(t3 - t2).count();
    }
    // Turns the summed microseconds into a mean per frame.
    const double n = static_cast<double>(state.iterations());
    state.counters["update_us"] = update / n;
    state.counters["physics_us"] = physics / n;
    state.counters["nav_us"] = navigation / n;
}
BENCHMARK(BM_FrameParts)->Unit(benchmark::kMicrosecond);

void BM_NavBake(benchmark::State& state) {
    Engine engine;
    std::mt19937 rng(7);
    BuildHotel(engine.scene(), rng);
    auto& nav = engine.GetSystem<NavWorld>();
    // Bakes the same unchanged scene each time, without agents; the polygon count below is that of
    // the last bake.
    for (auto _ : state) benchmark::DoNotOptimize(nav.Bake());
    state.counters["polys"] = nav.polygonCount();
}
BENCHMARK(BM_NavBake)->Unit(benchmark::kMillisecond);

void BM_Raycast(benchmark::State& state) {
    Engine engine;
    std::mt19937 rng(7);
    BuildHotel(engine.scene(), rng);
    // One frame moves the shuttles off the origin and lets physics take in the colliders before
    // the first ray.
    engine.Step(1.0f / 60.0f);
    std::uniform_real_distribution<float> d(1.0f, kRooms * kRoom - 1.0f), ang(0.0f, 6.283f);
    RaycastHit hit;
    for (auto _ : state) {
        const float a = ang(rng);
        // Starting at 1.6 m, the ray drops about 0.5 m over its 5 m, so it passes above the 0.8 m
        // furniture and can reach the 3 m walls. Drawing the three random numbers is part of the
        // measured time.
        benchmark::DoNotOptimize(Physics::Raycast({d(rng), 1.6f, d(rng)}, {std::cos(a), -0.1f, std::sin(a)},
                                                  5.0f, Physics::kAllLayers, hit));
    }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
