#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioClip.h"

namespace eng {

using VoiceId = uint64_t;  // 0 is never a playing voice

// Where sounds go. Voices are fire-and-forget: a backend keeps whatever it needs to answer IsPlaying.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual VoiceId Play(const AudioClipRef& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Silences everything, playing or not yet started; voices still run (and count as playing).
    virtual void SetMuted(bool muted) = 0;
    virtual const char* name() const = 0;
};

// Headless: nothing is heard; a voice counts as playing for its clip's duration on the game clock
// (looping voices until stopped).
class NullAudio final : public AudioBackend {
public:
    VoiceId Play(const AudioClipRef& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMuted(bool) override {}
    const char* name() const override { return "null"; }
    size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        double endsAt;  // game time; infinity for a loop
        float volume;
    };
    mutable std::unordered_map<VoiceId, Voice> voices_;
};

// The process-wide audio output. Starts as NullAudio; the windowed front end installs its device.
class Audio {
public:
    static AudioBackend& backend();
    // Null restores the silent backend. The mute setting carries over to the new backend.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The game's sound on/off switch.
    static void SetMuted(bool muted);
    static bool muted() { return muted_; }
    // Voice ids are unique across backends, so a swap never lets an old id name a new sound.
    static VoiceId NewVoiceId();

private:
    static inline bool muted_ = false;
};

}  // namespace eng
