/*
 * Keeps two running clocks in static fields, game time and real time, which BeginFrame moves on
 * together and other code reads. Only game time follows the time scale.
 */
#pragma once
#include <cstdint>

namespace eng {

// Frame time, as the game sees it. The engine advances it once per frame.
class Time {
public:
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    // A float near 16384 seconds has steps of about 2 ms, so deadlines are better compared with
    // timeAsDouble.
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static float timeScale() { return timeScale_; }
    // Takes effect at the next BeginFrame; the current deltaTime stays. Negative values become 0,
    // so game time never runs backwards through the scale.
    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static uint64_t frameCount() { return frameCount_; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Engine use: start a new frame that lasts unscaledDt real seconds.
    static void BeginFrame(float unscaledDt) {
        unscaledDeltaTime_ = unscaledDt;
        // With a scale of 0.5, a frame of 0.02 s adds 0.01 to time_ and 0.02 to unscaledTime_.
        deltaTime_ = unscaledDt * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += unscaledDt;
        ++frameCount_;
    }
    static void Reset() {
        deltaTime_ = unscaledDeltaTime_ = 0;
        time_ = unscaledTime_ = 0;
        timeScale_ = 1;
        frameCount_ = 0;
        targetFrameRate_ = 60;
    }

private:
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline float timeScale_ = 1;
    static inline uint64_t frameCount_ = 0;
    static inline int targetFrameRate_ = 60;
};

}  // namespace eng
