/*
 * Owns the game objects and carries their components through waking, enabling, starting, the
 * per-frame calls and destruction. A component added during a build waits in pendingWake_ until
 * the outermost EndBuild; otherwise OnComponentAdded handles it at once. EnableComponent queues it
 * for RunStarts, which opens RunUpdate. Destroy only fills a queue; ProcessDestroyQueue empties it
 * later and hands due objects to DestroyNow. The queues hold Refs, so an entry whose target has
 * died reads as null and is skipped. When components come or go, dirtyObjects_ makes the next
 * frame pass rebuild its lists.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace eng {

Scene::Scene() = default;
// Takes persistent objects too, so their OnDisable and OnDestroy run while the scene's members
// still exist.
Scene::~Scene() { UnloadAll(true); }

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
    GameObject* go = objects_.back().get();
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

GameObject* Scene::Instantiate(const PrefabRef& prefab, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    if (!prefab || !prefab->build) {
        spdlog::warn("Instantiate: empty template");
        return nullptr;
    }
    BeginBuild();
    GameObject* go = prefab->build(*this, parent);
    if (go) {
        if (go->transform().parent() != parent) go->transform().SetParent(parent, false);
        // The pose is in world space, so it is set after the parent, and before EndBuild so that
        // Awake already finds the object in place.
        go->transform().SetPosition(position);
        go->transform().SetRotation(rotation);
    }
    EndBuild();
    return go;
}

GameObject* Scene::Instantiate(const PrefabRef& prefab, Transform* parent) {
    if (!prefab || !prefab->build) {
        spdlog::warn("Instantiate: empty template");
        return nullptr;
    }
    BeginBuild();
    GameObject* go = prefab->build(*this, parent);
    if (go && go->transform().parent() != parent) go->transform().SetParent(parent, false);
    EndBuild();
    return go;
}

void Scene::EndBuild() {
    if (buildDepth_ == 0) return;
    // Only the outermost build wakes anything: a prefab that instantiates another goes from depth
    // 2 to 1 and returns here, then from 1 to 0 and carries on.
    if (--buildDepth_ > 0) return;
    // Wake in creation order; a woken component may create more, which join the list.
    for (size_t i = 0; i < pendingWake_.size(); ++i) {
        // An Awake that instantiates runs a nested EndBuild, which works through this same list
        // and clears it. Reading the size again each round ends the loop then.
        Component* c = pendingWake_[i].get();
        if (!c || c->awoken_ || !c->gameObject()->activeInHierarchy()) continue;
        Wake(c);
    }
    // Enabling is a second pass, so that an OnEnable can count on the Awake of the other active
    // components in the build having run.
    for (size_t i = 0; i < pendingWake_.size(); ++i) {
        Component* c = pendingWake_[i].get();
        if (!c || !c->awoken_ || c->enabledCalled_ || !c->enabled_) continue;
        if (!c->gameObject()->activeInHierarchy() || c->gameObject()->destroyPending()) continue;
        EnableComponent(c);
    }
    pendingWake_.clear();
}

void Scene::OnComponentAdded(Component* c) {
    dirtyObjects_ = true;
    if (buildDepth_ > 0) {
        pendingWake_.push_back(c);
        return;
    }
    if (!c->gameObject()->activeInHierarchy()) return;  // woken when first activated
    Wake(c);
    // Read after Awake, which may have switched the component off or queued its removal.
    if (c->enabled_ && !c->gameObject()->destroyPending()) EnableComponent(c);
}

void Scene::Wake(Component* c) {
    c->awoken_ = true;
    c->Awake();
}

void Scene::EnableComponent(Component* c) {
    // Set before the callback, so that a DisableComponent reached from inside OnEnable has the
    // last word on the flag.
    c->enabledCalled_ = true;
    c->OnEnable();
    // Each enabling before the first Start queues the component again; RunStarts skips the
    // duplicates by started_.
    if (!c->started_) pendingStart_.push_back(c);
}

void Scene::DisableComponent(Component* c) {
    c->enabledCalled_ = false;
    c->OnDisable();
}

void Scene::RunStarts() {
    // A Start may enable further components, which land in the emptied queue and get their Start
    // in the next round. After 8 rounds the rest wait for the next call.
    for (int guard = 0; guard < 8 && !pendingStart_.empty(); ++guard) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c || c->started_) continue;
            if (!c->isActiveAndEnabled() || c->gameObject()->destroyPending()) {
                continue;  // started when it is enabled again
            }
            c->started_ = true;
            c->Start();
        }
    }
}

void Scene::RunUpdate() {
    // Starts come first because RunPass skips components that have not started. One enabled during
    // Update therefore gets no LateUpdate this frame.
    RunStarts();
    RunPass(&Component::Update, Component::kNoUpdate, updatePass_);
}

void Scene::RunLateUpdate() {
    RunPass(&Component::LateUpdate, Component::kNoLateUpdate, latePass_);
}

void Scene::RunPass(void (Component::*call)(), uint8_t noCallBit, UpdatePass& pass) {
    RefreshUpdateList();
    // The list is not rebuilt during the pass; objects destroyed meanwhile read as null.
    const size_t n = pass.objects.size();
    // Whether each object is active, asked again only after something was switched on or off or
    // moved to another parent (walking up every object's parents twice a frame adds up).
    if (pass.active.size() != n || pass.activeEpoch != GameObject::activityEpoch()) {
        pass.active.assign(n, UpdatePass::kUnknown);
        pass.activeEpoch = GameObject::activityEpoch();
    }
    bool learned = false;
    for (size_t i = 0; i < n; ++i) {
        auto* go = static_cast<GameObject*>(ObjectRegistry::Lookup(pass.objects[i]));
        if (!go || go->destroyPending_) continue;
        // Once a callback changes the activity epoch, the cached answers no longer hold: the rest
        // of this pass asks each object directly, and the next pass resets the cache.
        if (i < pass.active.size() && pass.activeEpoch == GameObject::activityEpoch()) {
            if (pass.active[i] == UpdatePass::kUnknown)
                pass.active[i] = go->activeInHierarchy() ? UpdatePass::kActive : UpdatePass::kInactive;
            if (pass.active[i] == UpdatePass::kInactive) continue;
        } else if (!go->activeInHierarchy()) {
            continue;
        }
        // Indexed, with the size read each round, so the loop stays valid if a callback adds a
        // component to this object.
        for (size_t k = 0; k < go->components_.size(); ++k) {
            Component* c = go->components_[k].get();
            if ((c->noPass_ & (noCallBit | Component::kUpdatesUnwanted)) ||
                !(c->enabled_ && c->started_ && c->enabledCalled_))
                continue;
            const uint64_t before = GameObject::activityEpoch();
            (c->*call)();
            // The bit was clear when the component passed the test above, so finding it set means
            // the call itself reported that there is nothing to do here.
            learned |= (c->noPass_ & noCallBit) != 0;
            // A callback may have switched its own object off; the remaining components then miss
            // this pass.
            if (GameObject::activityEpoch() != before && !go->activeInHierarchy()) break;
        }
    }
    if (learned) dirtyObjects_ = true;
}

void Scene::RefreshUpdateList() {
    if (!dirtyObjects_) return;
    dirtyObjects_ = false;
    auto wants = [](const GameObject& go, uint8_t noCallBit) {
        bool any = false;
        for (auto& c : go.components_) {
            // wantsUpdate() is read here, once per rebuild, not every frame.
            if (c->wantsUpdate())
                c->noPass_ &= static_cast<uint8_t>(~Component::kUpdatesUnwanted);
            else
                c->noPass_ |= Component::kUpdatesUnwanted;
            // No early exit once one is found: the loop must also refresh the kUpdatesUnwanted bit
            // of the remaining components.
            any |= !(c->noPass_ & (noCallBit | Component::kUpdatesUnwanted));
        }
        return any;
    };
    for (UpdatePass* p : {&updatePass_, &latePass_}) {
        p->objects.clear();
        // A rebuilt list can have the old length but other objects. Emptying the cache makes the
        // sizes differ, which tells RunPass to start it afresh.
        p->active.clear();
    }
    for (auto& go : objects_) {
        if (!go) continue;
        if (wants(*go, Component::kNoUpdate)) updatePass_.objects.push_back(go->instanceId());
        if (wants(*go, Component::kNoLateUpdate)) latePass_.objects.push_back(go->instanceId());
    }
}

void Scene::Destroy(GameObject* go, float delay) {
    if (!go) return;
    // A negative delay counts as 0. At game time 10, a delay of 2.5 falls due at 12.5; while the
    // time scale is 0, game time stands still and the entry waits.
    destroyQueue_.push_back({go, nullptr, Time::timeAsDouble() + std::max(0.0f, delay)});
}

void Scene::Destroy(Component* c) {
    if (!c) return;
    destroyQueue_.push_back({nullptr, c, Time::timeAsDouble()});
}

void Scene::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // UnloadAll looks at the flag on roots only, so marking the root keeps the whole tree.
    go->transform().root()->gameObject()->dontDestroyOnLoad_ = true;
}

void Scene::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* ch : go->transform().children()) CollectSubtree(ch->gameObject(), out);
}

void Scene::DestroyNow(std::vector<GameObject*>& roots) {
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots)
        if (!r->destroyPending_) CollectSubtree(r, doomed);
    // The whole tree is marked before any callback runs, so searches made from OnDisable or
    // OnDestroy no longer return its objects.
    for (GameObject* g : doomed) g->destroyPending_ = true;
    Engine* eng = Engine::TryGet();
    for (GameObject* g : doomed)
        for (auto& c : g->components_) {
            if (c->destroyed_) continue;
            if (c->enabledCalled_) DisableComponent(c.get());
            if (eng) eng->routines().StopOwnedBy(c->instanceId());
        }
    // A separate loop, so every OnDisable comes before the first OnDestroy, and nothing is freed
    // until both are done.
    for (GameObject* g : doomed)
        for (auto& c : g->components_) {
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->awoken_) c->OnDestroy();
        }
    for (GameObject* r : roots)
        if (r->transform().parent()) {
            // The parent may survive, and would otherwise keep a dangling pointer among its
            // children.
            std::erase(r->transform().parent()->children_, &r->transform());
            r->transform().parent_ = nullptr;
        }
    for (auto& up : objects_)
        if (up && up->destroyPending_) up.reset();
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return !p; });
    dirtyObjects_ = true;
}

void Scene::DestroyImmediate(GameObject* go) {
    if (!go) return;
    std::vector<GameObject*> roots{go};
    DestroyNow(roots);
}

void Scene::ProcessDestroyQueue() {
    // Callbacks may queue more, which is handled in further rounds of the same call, up to 16.
    for (int guard = 0; guard < 16 && !destroyQueue_.empty(); ++guard) {
        // The small slack lets an entry due at 12.5 go when rounding has left the clock at
        // 12.4999995.
        const double now = Time::timeAsDouble() + 1e-6;
        std::vector<GameObject*> roots;
        std::vector<Pending> keep;
        std::vector<Pending> work;
        // Swapped out, so that callbacks can add to the queue while this batch is walked.
        work.swap(destroyQueue_);
        bool any = false;
        for (auto& p : work) {
            if (p.at > now) {
                keep.push_back(p);
                continue;
            }
            // Components go at once, in queue order, while objects are gathered and destroyed
            // together below. An entry whose target is already gone matches neither branch and is
            // dropped.
            if (Component* c = p.component.get()) {
                GameObject* g = c->gameObject();
                if (c->enabledCalled_) DisableComponent(c);
                if (Engine* e = Engine::TryGet()) e->routines().StopOwnedBy(c->instanceId());
                if (!c->destroyed_) {
                    c->destroyed_ = true;
                    if (c->awoken_) c->OnDestroy();
                }
                std::erase_if(g->components_, [c](const std::unique_ptr<Component>& u) { return u.get() == c; });
                dirtyObjects_ = true;
                any = true;
            } else if (GameObject* g = p.go.get()) {
                if (std::find(roots.begin(), roots.end(), g) == roots.end()) roots.push_back(g);
            }
        }
        // Drop roots that are inside another doomed subtree; they go with it.
        std::vector<GameObject*> top;
        for (GameObject* g : roots) {
            bool nested = false;
            for (GameObject* o : roots)
                if (o != g && g->transform().IsChildOf(&o->transform())) nested = true;
            if (!nested) top.push_back(g);
        }
        if (!top.empty()) {
            DestroyNow(top);
            any = true;
        }
        // Destroy callbacks may have queued more; keep what is not yet due.
        for (auto& p : keep) destroyQueue_.push_back(p);
        // Nothing was destroyed, so no callback ran and only entries not yet due remain; another
        // round would find the same.
        if (!any) break;
    }
}

void Scene::UnloadAll(bool includePersistent) {
    std::vector<GameObject*> roots;
    for (auto& up : objects_)
        if (up && !up->transform().parent() && (includePersistent || !up->dontDestroyOnLoad_))
            roots.push_back(up.get());
    if (!roots.empty()) DestroyNow(roots);
    // Entries for surviving objects stay, so a delayed Destroy still takes effect after the load.
    std::erase_if(destroyQueue_, [](const Pending& p) { return !p.go && !p.component; });
    // Objects kept across the load still need their Start.
    std::erase_if(pendingStart_, [](const Ref<Component>& r) { return !r; });
}

// Returns the oldest match, as objects_ is in creation order. The activity test comes last because
// it walks up the parents.
GameObject* Scene::Find(const std::string& name) const {
    for (auto& go : objects_)
        if (go && !go->destroyPending_ && go->name == name && go->activeInHierarchy()) return go.get();
    return nullptr;
}

GameObject* Scene::FindIncludingInactive(const std::string& name) const {
    for (auto& go : objects_)
        if (go && !go->destroyPending_ && go->name == name) return go.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    for (auto& go : objects_)
        if (go && !go->destroyPending_ && go->tag == tag && go->activeInHierarchy()) return go.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& go : objects_)
        if (go && !go->destroyPending_ && go->tag == tag && go->activeInHierarchy()) out.push_back(go.get());
    return out;
}

}  // namespace eng
