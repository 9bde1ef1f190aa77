#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace eng {

// A tween set up in the scene data: the timing every such component shares, and play controls that
// buttons and code call. Subclasses say what moves.
class TweenComponent : public Component {
public:
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = kDefaultEase;
    int32_t loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    bool autoPlay = true;  // starts on its own when the object starts
    bool unscaled = false;
    std::string id;  // tween id, for Tweens::Complete / Kill

    // A paused tween goes on; otherwise it starts from the start (a finished one plays again).
    void Play();
    void Pause();
    // Back to the start and playing from there.
    void Restart();
    // Back to the start, standing still.
    void Rewind();
    // Jumps to the end.
    void Complete();
    bool isPlaying() const { return tween_.IsPlaying(); }

    void Start() override;
    void OnDestroy() override;
    bool wantsUpdate() const override { return false; }

protected:
    explicit TweenComponent(Ease defaultEase = kDefaultEase) : ease(defaultEase) {}
    // Makes the tween from the start pose; the timing fields are applied to it afterwards.
    virtual TweenHandle MakeTween() = 0;
    // Puts the object back in its start pose, if it ever played.
    virtual void BackToStart() = 0;

private:
    void Begin();
    TweenHandle tween_;
};

}  // namespace eng
