#pragma once
#include <chrono>
#include <optional>

namespace eng {

// Holds a frame loop to a target rate (Time::targetFrameRate(); 0 or less: as fast as it goes). With
// vsync off nothing else paces the window, and a phone game must not spin the CPU at hundreds of frames.
// Frames are scheduled on a fixed grid so the average rate is the target even when a sleep overshoots;
// a loop that falls more than a frame behind starts a new grid instead of rushing to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // How long to wait from `now` before the next frame starts.
    Clock::duration Wait(Clock::time_point now, int framesPerSecond);
    // Sleeps as Wait says, at the running target rate.
    void Pace();

private:
    std::optional<Clock::time_point> next_;
    int fps_ = 0;
};

}  // namespace eng
