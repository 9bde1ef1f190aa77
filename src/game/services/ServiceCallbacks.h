#pragma once
// Where the outside services' callbacks enter the game: on the main thread, at the start of a frame
// (in the input phase), never inside the call that caused them. Waits run on real time, so callbacks
// still arrive while the game is paused (an advertisement sets the time scale to 0).
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Engine.h"

class ServiceCallbacks final : public eng::EngineSystem {
public:
    static constexpr eng::SystemPhase kPhase = eng::SystemPhase::Input;

    ~ServiceCallbacks() override;

    // Safe from any thread. Runs `fn` on the main thread at the first frame that starts at least
    // `afterSeconds` of real time after the frame in which it was posted (0: the next frame).
    static void Post(std::function<void()> fn, double afterSeconds = 0.0);
    // Makes sure the running engine pumps the callbacks; call on the main thread (clients do when made).
    static void Attach();
    // Callbacks posted and not yet run.
    static size_t Pending();

    void Step(float deltaTime) override;

private:
    struct Item {
        double delay;
        double due;  // unscaled time; negative until the pump has seen the item
        uint64_t order;
        std::function<void()> fn;
    };
    static std::mutex mutex_;
    static std::vector<Item> items_;
    static uint64_t nextOrder_;
};
