/*
 * Keeps one tween handle for the timing fields: Play resumes a live tween, and otherwise resets
 * the pose and builds a new one.
 */
#include "engine/tween/TweenComponent.h"

namespace eng {

void TweenComponent::Begin() {
    tween_ = MakeTween().SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetUnscaled(unscaled);
    if (!id.empty()) tween_.SetId(id);
}

void TweenComponent::Play() {
    if (tween_.IsActive()) {
        tween_.Play();
        return;
    }
    // Must come before Begin, since MakeTween builds from the start pose.
    BackToStart();
    Begin();
}

void TweenComponent::Pause() {
    tween_.Pause();
}

void TweenComponent::Rewind() {
    tween_.Kill();
    BackToStart();
}

void TweenComponent::Restart() {
    Rewind();
    Begin();
}

void TweenComponent::Complete() {
    tween_.Complete();
}

void TweenComponent::Start() {
    if (autoPlay) Play();
}

void TweenComponent::OnDestroy() {
    tween_.Kill();
}

}  // namespace eng
