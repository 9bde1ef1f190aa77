#pragma once
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

namespace eng {

// Plays clips on an object. Sounds are not placed in space (the game's sounds are all close by).
class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1.0f;  // 0..1
    bool loop = false;
    bool playOnAwake = false;  // plays `clip` whenever the source becomes enabled
    bool mute = false;

    // Restarts `clip`; a disabled source or one on an inactive object plays nothing, as editors do.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Plays `c` once on top of whatever plays; several one-shots overlap.
    void PlayOneShot(const AudioClipRef& c, float volumeScale = 1.0f);
    bool isPlaying() const;
    void SetVolume(float v);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool wantsUpdate() const override { return false; }

private:
    bool CanPlay() const;
    VoiceId main_ = 0;
    std::vector<VoiceId> oneShots_;
};

}  // namespace eng
