/*
 * Ties voices on the shared backend to one component. One main voice plays `clip`, while one-shots
 * are kept in a list beside it. Disabling or destroying the source stops them all.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace eng {

bool AudioSource::CanPlay() const {
    return isActiveAndEnabled() && !gameObject()->destroyPending();
}

void AudioSource::OnEnable() {
    if (playOnAwake && enabled()) Play();
}

void AudioSource::Play() {
    if (!CanPlay() || !clip) return;
    AudioBackend& out = Audio::backend();
    // Only the main voice is replaced; running one-shots play on.
    if (main_) out.Stop(main_);
    main_ = out.Play(clip, mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f), loop);
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
    if (!CanPlay() || !c) return;
    AudioBackend& out = Audio::backend();
    // Finished one-shots are dropped before a new one is added, so the list does not grow with
    // every sound played.
    std::erase_if(oneShots_, [&out](VoiceId v) { return !out.IsPlaying(v); });
    // Fixed when the sound starts, since SetVolume later reaches only the main voice. Volume 0.5
    // with scale 3 gives 1.5, clamped to 1.
    const float v = mute ? 0.0f : std::clamp(volume * volumeScale, 0.0f, 1.0f);
    if (VoiceId id = out.Play(c, v, false)) oneShots_.push_back(id);
}

void AudioSource::Stop() {
    AudioBackend& out = Audio::backend();
    if (main_) out.Stop(main_);
    main_ = 0;
    for (VoiceId v : oneShots_) out.Stop(v);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    const AudioBackend& out = Audio::backend();
    if (main_ && out.IsPlaying(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&out](VoiceId v) { return out.IsPlaying(v); });
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    if (main_) Audio::backend().SetVolume(main_, mute ? 0.0f : volume);
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace eng
