#pragma once
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;

namespace eng {

// The window's audio device through SDL2_mixer. Clips are converted to the device format once and
// kept; each voice takes a free mixer channel, and channels are added when all are busy, so
// one-shots overlap freely.
class SdlAudio final : public AudioBackend {
public:
    ~SdlAudio() override;
    // Opens the device; null with `error` set when there is none (the game then runs silent).
    static std::unique_ptr<SdlAudio> Open(std::string& error);
    // Makes the device the game's audio output, opening it on a thread of its own (DeferredAudio):
    // the game starts silent and is heard once the device is open. The thread waits for
    // `windowOpened` (SDL's video must be up first; false: no device). Poll() every frame.
    static void InstallInBackground(std::shared_future<bool> windowOpened);
    static void Poll();

    VoiceId Play(const AudioClipRef& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMuted(bool muted) override;
    const char* name() const override { return "sdl"; }

    static constexpr int kMaxChannels = 128;

private:
    SdlAudio() = default;
    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        std::vector<unsigned char> pcm;  // device format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const AudioClipRef& clip);
    int FreeChannel();
    int ChannelOf(VoiceId voice) const;

    int frequency_ = 0;
    int channels_ = 0;
    unsigned short format_ = 0;
    std::unordered_map<const AudioClip*, std::unique_ptr<Converted>> cache_;
    std::vector<std::unique_ptr<Converted>> retired_;  // replaced while a channel may still play them
    std::vector<VoiceId> channelVoice_;
};

}  // namespace eng
