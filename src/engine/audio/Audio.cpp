/*
 * Holds the one process-wide audio backend and a silent one that only keeps time. The silent
 * backend stores an end time for each voice and compares it with the game clock.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"

namespace eng {

namespace {

std::unique_ptr<AudioBackend>& Slot() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudio>();
    return backend;
}

}  // namespace

VoiceId NullAudio::Play(const AudioClipRef& clip, float volume, bool loop) {
    if (!clip || clip->samples.empty()) return 0;
    // Finished voices are dropped here, so the map stays as small as what is audible.
    const double now = Time::timeAsDouble();
    std::erase_if(voices_, [now](const auto& kv) { return kv.second.endsAt <= now; });
    // A 2 second clip started at 10.0 ends at 12.0 and no longer counts as playing at exactly
    // 12.0. A loop's infinite end is never reached, so only Stop removes it.
    const double end = loop ? std::numeric_limits<double>::infinity() : now + clip->duration();
    const VoiceId id = Audio::NewVoiceId();
    voices_[id] = {end, std::clamp(volume, 0.0f, 1.0f)};
    return id;
}

void NullAudio::Stop(VoiceId v) {
    voices_.erase(v);
}

bool NullAudio::IsPlaying(VoiceId v) const {
    auto it = voices_.find(v);
    if (it == voices_.end()) return false;
    if (Time::timeAsDouble() < it->second.endsAt) return true;
    // Erasing in a const query is why `voices_` is mutable.
    voices_.erase(it);
    return false;
}

void NullAudio::SetVolume(VoiceId v, float volume) {
    if (auto it = voices_.find(v); it != voices_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

VoiceId Audio::NewVoiceId() {
    // Starts at 1 because 0 means no voice.
    static VoiceId next = 1;
    return next++;
}

AudioBackend& Audio::backend() {
    return *Slot();
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> b) {
    Slot() = b ? std::move(b) : std::make_unique<NullAudio>();
    Slot()->SetMuted(muted_);
}

void Audio::SetMuted(bool m) {
    muted_ = m;
    Slot()->SetMuted(m);
}

}  // namespace eng
