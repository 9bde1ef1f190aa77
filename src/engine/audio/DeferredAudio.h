#pragma once
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/Audio.h"

namespace eng {

// An audio output whose device opens on a thread of its own, so a slow device (or a long search for
// one that is not there) does not hold up the start. Until the device is ready, sounds go to the
// silent backend; loops still playing then carry over to the device under the ids the game holds,
// so music started by the first scene is not lost. Without a device it stays silent.
// The device is taken over at the next call or Poll() after it opened; all calls come from the
// game's thread.
class DeferredAudio final : public AudioBackend {
public:
    using Opener = std::function<std::unique_ptr<AudioBackend>(std::string& error)>;
    explicit DeferredAudio(Opener open);
    ~DeferredAudio() override;  // waits for the opening thread

    VoiceId Play(const AudioClipRef& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMuted(bool muted) override;
    const char* name() const override { return device_ ? device_->name() : opening_.valid() ? "opening" : "null"; }

    // Takes the device over once it is open; true from then on.
    bool Poll() const;
    bool opening() const { return opening_.valid(); }

private:
    struct Opened {
        std::unique_ptr<AudioBackend> device;
        std::string error;
    };
    struct Loop {
        AudioClipRef clip;
        float volume;
    };
    VoiceId DeviceId(VoiceId v) const;

    mutable std::future<Opened> opening_;
    mutable std::unique_ptr<AudioBackend> device_;
    mutable NullAudio silent_;
    mutable std::unordered_map<VoiceId, Loop> loops_;        // started while silent
    mutable std::unordered_map<VoiceId, VoiceId> carried_;   // the game's id -> the device's
    bool muted_ = false;
};

}  // namespace eng
