/*
 * Keeps a list of the doors for a cheap test before ray casts, and runs the countdown that ends a
 * guest's stay. Each door joins the list on Awake. MayBeAhead keeps the doors' colliders, their
 * boxes and recent answers in one shared cache, with each layer rebuilt only when the one below it
 * has changed. The countdown is separate: it fills the bar, waits, then has DataController take
 * the guest out of the room.
 */
#include "game/rooms/Kapi.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/RecentAnswers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "game/state/DataController.h"
#include "game/ui/TutorialKontrol.h"

namespace {

std::vector<eng::Ref<Kapi>>& Doors() {
    static std::vector<eng::Ref<Kapi>> doors;
    return doors;
}
// Raised by each door that wakes, which tells the cache in MayBeAhead that its collider list is
// out of date.
uint64_t doorsVersion = 0;

// Whether the segment from `o` along unit `d` for `len` meets the box.
bool SegmentMeetsBox(const glm::vec3& o, const glm::vec3& d, float len, const eng::Bounds& b) {
    // The stretch of the segment inside the box on the axes checked so far. From x 0 along +x with
    // length 2, a box from 1 to 1.5 narrows it to 1..1.5 and is met; a box from 3 to 4 gives 3 > 2
    // and is missed.
    float t0 = 0.0f, t1 = len;
    for (int k = 0; k < 3; ++k) {
        // A segment parallel to these faces can't cross them, and dividing by its near-zero
        // direction must be avoided; it only has to start between them.
        if (std::abs(d[k]) < 1e-12f) {
            if (o[k] < b.min[k] || o[k] > b.max[k]) return false;
            continue;
        }
        float a = (b.min[k] - o[k]) / d[k], c = (b.max[k] - o[k]) / d[k];
        // Along a negative direction the max face is reached first.
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

void Kapi::Awake() {
    Doors().emplace_back(this);
    ++doorsVersion;
}

bool Kapi::MayBeAhead(const glm::vec3& origin, const glm::vec3& dir, float reach) {
    eng::PhysicsWorld* world = eng::Engine::Get().TryGetSystem<eng::PhysicsWorld>();
    // Without a physics world nothing can be ruled out, so the caller still makes its cast.
    if (!world) return true;
    // The doors' boxes as the ray casts see them, gathered again only when a collider moved.
    // The doors' colliders are looked up again only when doors or colliders come or go.
    static struct {
        const eng::PhysicsWorld* world = nullptr;
        uint64_t epoch = 0, doors = 0;
        size_t colliders = 0;
        std::vector<eng::Ref<eng::Collider>> doorColliders;
        std::vector<eng::Bounds> boxes;
        struct Question {
            glm::vec3 origin, dir;
            float reach;
            // Answers are matched on exact floats, so the slightest move or turn asks anew.
            bool operator==(const Question&) const = default;
        };
        eng::RecentAnswers<Question, bool, 16> answers;
    } cache;
    if (cache.world != world || cache.doors != doorsVersion || cache.colliders != world->colliderCount()) {
        // Doors that are gone must leave the list first, because the loop below uses each
        // reference without a check.
        std::erase_if(Doors(), [](const eng::Ref<Kapi>& k) { return !k; });
        cache.doorColliders.clear();
        for (const eng::Ref<Kapi>& k : Doors())
            for (eng::Collider* c : k->gameObject()->GetComponents<eng::Collider>()) cache.doorColliders.emplace_back(c);
        cache.world = world;
        cache.doors = doorsVersion;
        cache.colliders = world->colliderCount();
        // A value that differs from the current epoch forces the next block to gather the boxes of
        // the new colliders.
        cache.epoch = world->poseEpoch() - 1;
        cache.answers.Clear();
    }
    if (cache.epoch != world->poseEpoch()) {
        cache.boxes.clear();
        for (const eng::Ref<eng::Collider>& r : cache.doorColliders)
            if (const eng::Collider* c = r.get(); c && c->isInWorld()) cache.boxes.push_back(c->bounds());
        cache.epoch = world->poseEpoch();
        cache.answers.Clear();
    }
    // Standing guests and staff ask the same question every frame: the last few answers hold as long
    // as the boxes do.
    if (const bool* known = cache.answers.Find({origin, dir, reach})) return *known;
    // A little slack over the casts' own round-off allowance.
    constexpr float kSlack = 0.05f;
    bool ahead = false;
    // Copied on purpose: growing the cached box itself would add the slack again on each question.
    for (eng::Bounds b : cache.boxes) {
        b.min -= glm::vec3(kSlack);
        b.max += glm::vec3(kSlack);
        if (SegmentMeetsBox(origin, dir, reach + kSlack, b)) {
            ahead = true;
            break;
        }
    }
    cache.answers.Add({origin, dir, reach}) = ahead;
    return ahead;
}

void Kapi::MusteriyiCikartmaGeriSayimi() {
    // A door without a bar never starts the countdown, so its guest is not sent out from here.
    if (isMusteriVar || !sleepingBar) return;
    isMusteriVar = true;
    StartRoutine(GeriSayim());
}

eng::Routine Kapi::GeriSayim() {
    if (eng::GameObject* canvas = canvasSleeping.get()) canvas->SetActive(true);
    if (eng::GameObject* fill = sleepingBar.get()) {
        eng::Transform& t = fill->transform();
        glm::vec3 s = t.localScale();
        // The linear scale makes the bar's length the share of time passed: 0.25 after 2.5 of the
        // 10 seconds.
        t.SetLocalScale({0.0f, s.y, s.z});
        eng::DOScale(t, glm::vec3(1.0f, s.y, s.z), kSleepSeconds).SetEase(eng::Ease::Linear);
    }
    co_await eng::Wait(kSleepSeconds);
    if (DataController* dc = DataController::instance.get()) dc->OdadanMusteriyiCikart(odaID);
    isMusteriVar = false;
    // Fetched again, since the object may have gone during the wait.
    if (eng::GameObject* canvas = canvasSleeping.get()) canvas->SetActive(false);
    if (TutorialKontrol* t = TutorialKontrol::Bul()) t->TutorialShow(12, false);
}

REGISTER_COMPONENT(Kapi, [](auto& f) {
    f.Field("odaID", &Kapi::odaID);
    f.Field("kapiAcilmaAcisi", &Kapi::kapiAcilmaAcisi);
    f.Field("kapiKapanmaAcisi", &Kapi::kapiKapanmaAcisi);
    f.Field("sleepingBar", &Kapi::sleepingBar);
    f.Field("canvasSleeping", &Kapi::canvasSleeping);
});
