/*
 * Pace asks Wait how long remains until the next frame is due and sleeps for that long, while Wait
 * keeps the schedule.
 */
#include "engine/core/FramePacer.h"

#include <thread>

#include "engine/core/Time.h"

namespace eng {

FramePacer::Clock::duration FramePacer::Wait(Clock::time_point now, int framesPerSecond) {
    if (framesPerSecond <= 0) {
        next_.reset();
        return Clock::duration::zero();
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    if (!next_ || framesPerSecond != fps_) {
        // The first frame (or the first at a new rate) starts now.
        fps_ = framesPerSecond;
        next_ = now + period;
        return Clock::duration::zero();
    }
    if (now >= *next_) {
        // At 50 frames per second the period is 20 ms: 5 ms late puts the next start 15 ms from
        // now, 30 ms late puts it 20 ms away.
        next_ = now - *next_ > period ? now + period : *next_ + period;
        return Clock::duration::zero();
    }
    const auto wait = *next_ - now;
    *next_ += period;
    return wait;
}

void FramePacer::Pace() {
    const auto wait = Wait(Clock::now(), Time::targetFrameRate());
    if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

}  // namespace eng
