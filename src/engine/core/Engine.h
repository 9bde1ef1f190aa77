#pragma once
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

namespace eng {

// Where a system runs in the frame. The order is fixed:
// input, physics and triggers, Update, routines, tweens, navigation, animation, LateUpdate, destroy queue.
enum class SystemPhase { Input = 0, Tween = 1, Physics = 2, Navigation = 3, Animation = 4, Late = 5 };
constexpr size_t kSystemPhases = static_cast<size_t>(SystemPhase::Late) + 1;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void Step(float deltaTime) = 0;
    // Called before the objects of a scene are destroyed by a scene change.
    virtual void OnSceneUnload() {}
};

struct SceneEntry {
    int buildIndex = -1;
    std::string name;
    std::function<bool(Scene&)> build;  // false: the scene could not be built
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet() { return current_; }

    Scene& scene() { return *scene_; }
    RoutineScheduler& routines() { return routines_; }

    // Systems are created on first use, so a program that needs no physics pays nothing for it.
    // T needs a static `kPhase` and a default constructor.
    // Each system type has a small number of its own, so finding a system (many times a frame) is one
    // index into a table rather than a search by type.
    template <class T>
    T& GetSystem() {
        const size_t slot = SlotOf<T>();
        if (slot < bySlot_.size() && bySlot_[slot]) return *static_cast<T*>(bySlot_[slot]);
        auto key = std::type_index(typeid(T));
        auto it = systemIndex_.find(key);
        if (it != systemIndex_.end()) return *static_cast<T*>(it->second);
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        AddSystem(T::kPhase, key, std::move(owned));
        if (bySlot_.size() <= slot) bySlot_.resize(slot + 1, nullptr);
        bySlot_[slot] = raw;
        return *raw;
    }
    template <class T>
    T* TryGetSystem() {
        const size_t slot = SlotOf<T>();
        if (slot < bySlot_.size() && bySlot_[slot]) return static_cast<T*>(bySlot_[slot]);
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // One frame of `unscaledDt` real seconds.
    void Step(float unscaledDt);
    // Runs fixed steps until `gameSeconds` of scaled time have passed (headless and tests); while the
    // time scale is 0, frames count by their real length.
    void Advance(float gameSeconds, float step = 1.0f / 60.0f);
    float fixedStep() const { return fixedStep_; }
    void SetFixedStep(float s) { fixedStep_ = s; }

    void RegisterScene(SceneEntry entry);
    // Deferred to the end of the current frame, as scene changes are.
    void LoadScene(int buildIndex);
    bool LoadSceneNow(int buildIndex);
    int activeSceneIndex() const { return activeScene_; }
    const std::string& activeSceneName() const;

    void Quit(int code = 0) {
        quitRequested_ = true;
        exitCode_ = code;
    }
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    // Runs after every frame (the windowed front end draws here).
    std::vector<std::function<void()>> afterFrame;

    // Wall time spent in each part of the frame, summed over the frames since it was switched on
    // (`--frame-times`): where a headless run's time goes, without a profiler.
    enum class FramePart { Input, Physics, Update, Routines, Tweens, Navigation, Animation, LateUpdate, Late, Destroy, Count };
    static const char* FramePartName(FramePart p);
    void SetFrameTiming(bool on) { timeFrames_ = on; }
    const std::array<double, static_cast<size_t>(FramePart::Count)>& frameSeconds() const { return frameSeconds_; }
    uint64_t timedFrames() const { return timedFrames_; }

private:
    void AddSystem(SystemPhase phase, std::type_index key, std::unique_ptr<EngineSystem> sys);
    void RunPhase(SystemPhase phase, float dt);

    static inline Engine* current_ = nullptr;
    std::unique_ptr<Scene> scene_;
    RoutineScheduler routines_;
    struct SystemSlot {
        SystemPhase phase;
        std::unique_ptr<EngineSystem> system;
    };
    std::vector<SystemSlot> systems_;
    std::array<size_t, kSystemPhases> phaseStart_{};  // index of each phase's first system
    std::map<std::type_index, EngineSystem*> systemIndex_;
    std::vector<EngineSystem*> bySlot_;
    static inline std::atomic<size_t> nextSlot_{0};
    template <class T>
    static size_t SlotOf() {
        static const size_t slot = nextSlot_.fetch_add(1);
        return slot;
    }
    std::map<int, SceneEntry> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    float fixedStep_ = 1.0f / 60.0f;
    bool timeFrames_ = false;
    std::array<double, static_cast<size_t>(FramePart::Count)> frameSeconds_{};
    uint64_t timedFrames_ = 0;
    bool quitRequested_ = false;
    int exitCode_ = 0;
};

// Shorthands that act on the running engine's scene, in the spirit of the editor's API.
inline Scene& ActiveScene() { return Engine::Get().scene(); }
inline void Destroy(GameObject* go, float delay = 0.0f) { ActiveScene().Destroy(go, delay); }
inline void Destroy(Component* c) { ActiveScene().Destroy(c); }
inline void DontDestroyOnLoad(GameObject* go) { ActiveScene().DontDestroyOnLoad(go); }
inline GameObject* Instantiate(const PrefabRef& p, const glm::vec3& pos = {},
                               const glm::quat& rot = glm::quat(1, 0, 0, 0), Transform* parent = nullptr) {
    return ActiveScene().Instantiate(p, pos, rot, parent);
}
inline GameObject* Instantiate(const PrefabRef& p, Transform* parent) { return ActiveScene().Instantiate(p, parent); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return ActiveScene().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return ActiveScene().FindObjectsOfType<T>(includeInactive);
}
inline GameObject* FindWithTag(const std::string& tag) { return ActiveScene().FindWithTag(tag); }
inline std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) {
    return ActiveScene().FindGameObjectsWithTag(tag);
}
inline GameObject* Find(const std::string& name) { return ActiveScene().Find(name); }

// "Register as instance; a second copy removes itself." Call from Awake:
//     if (!ClaimSingleInstance(instance, this, /*persistent=*/true)) return;
template <class T>
bool ClaimSingleInstance(Ref<T>& slot, T* self, bool persistent) {
    if (slot && slot.get() != self) {
        Destroy(self->gameObject());
        return false;
    }
    slot = self;
    if (persistent) DontDestroyOnLoad(self->gameObject());
    return true;
}

}  // namespace eng
