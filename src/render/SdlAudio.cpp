/*
 * Plays mono 16-bit clips on SDL_mixer channels and names each started sound by a voice id. Play
 * fetches or converts the clip's chunk, finds a channel and records the id in channelVoice_, where
 * the other voice calls look it up. An id stays in its slot after the sound ends, until the
 * channel is reused, so IsPlaying also asks the mixer. The device opens behind a DeferredAudio
 * wrapper, which Poll reaches through the installed backend.
 */
#include "render/SdlAudio.h"

#include <algorithm>
#include <cstring>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <spdlog/spdlog.h>

#include "engine/audio/DeferredAudio.h"

namespace eng {

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    // These are requested values; Mix_QuerySpec below reads back what the device really uses, and
    // conversions follow that.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("the audio device cannot open: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudio> a(new SdlAudio());
    Mix_QuerySpec(&a->frequency_, &a->format_, &a->channels_);
    a->channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(16)), 0);
    return a;
}

void SdlAudio::InstallInBackground(std::shared_future<bool> windowOpened) {
    auto open = [windowOpened](std::string& error) -> std::unique_ptr<AudioBackend> {
        // Blocks the opening thread until the window's outcome is known.
        if (!windowOpened.get()) {
            error = "no window, so no audio device";
            return nullptr;
        }
        auto a = Open(error);
        if (a) spdlog::info("audio: {} Hz, {} channels", a->frequency_, a->channels_);
        return a;
    };
    Audio::SetBackend(std::make_unique<DeferredAudio>(std::move(open)));
}

void SdlAudio::Poll() {
    if (auto* d = dynamic_cast<DeferredAudio*>(&Audio::backend())) d->Poll();
}

SdlAudio::~SdlAudio() {
    // Channels stop before their chunks are freed. The chunks only borrow the pcm buffers, which
    // go later with the members, after this body has run.
    Mix_HaltChannel(-1);
    for (auto& [key, c] : cache_) Mix_FreeChunk(c->chunk);
    for (auto& c : retired_) Mix_FreeChunk(c->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::ChunkFor(const AudioClipRef& clip) {
    auto it = cache_.find(clip.get());
    if (it != cache_.end()) {
        // The key is a raw address, which a new clip can get after the old one dies. The weak
        // pointer tells them apart without keeping the clip alive.
        if (it->second->clip.lock() == clip) return it->second->chunk;
        // Another clip now lives at this address; the old chunk may still be sounding.
        retired_.push_back(std::move(it->second));
        cache_.erase(it);
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sampleRate, format_, static_cast<Uint8>(channels_),
                          frequency_) < 0) {
        spdlog::warn("audio: clip '{}' cannot be converted: {}", clip->name, SDL_GetError());
        return nullptr;
    }
    auto c = std::make_unique<Converted>();
    c->clip = clip;
    const size_t bytes = clip->samples.size() * sizeof(int16_t);
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len *
    // len_mult; it is cut to the final length afterwards.
    c->pcm.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(c->pcm.data(), clip->samples.data(), bytes);
    cvt.buf = c->pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        spdlog::warn("audio: clip '{}' cannot be converted: {}", clip->name, SDL_GetError());
        return nullptr;
    }
    c->pcm.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    c->chunk = Mix_QuickLoad_RAW(c->pcm.data(), static_cast<Uint32>(c->pcm.size()));
    if (!c->chunk) return nullptr;
    Mix_Chunk* chunk = c->chunk;
    cache_[clip.get()] = std::move(c);
    return chunk;
}

int SdlAudio::FreeChannel() {
    for (size_t i = 0; i < channelVoice_.size(); ++i)
        if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    const int have = static_cast<int>(channelVoice_.size());
    if (have >= kMaxChannels) return -1;
    // Doubles the channels up to the limit, so 16 busy ones become 32 and the first new one, index
    // 16, is returned. With all 128 busy the caller gets -1 and the sound is dropped.
    const int now = Mix_AllocateChannels(std::min(kMaxChannels, have * 2));
    channelVoice_.resize(static_cast<size_t>(now), 0);
    return now > have ? have : -1;
}

int SdlAudio::ChannelOf(VoiceId voice) const {
    // Zero marks a slot without a voice, so looking it up would match an unused channel.
    if (voice == 0) return -1;
    for (size_t i = 0; i < channelVoice_.size(); ++i)
        if (channelVoice_[i] == voice) return static_cast<int>(i);
    return -1;
}

VoiceId SdlAudio::Play(const AudioClipRef& clip, float volume, bool loop) {
    if (!clip || clip->samples.empty()) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    const int ch = chunk ? FreeChannel() : -1;
    if (ch < 0) return 0;
    // Volume first, so the first mixed block is not heard at the channel's old level.
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return 0;
    const VoiceId id = Audio::NewVoiceId();
    channelVoice_[static_cast<size_t>(ch)] = id;
    return id;
}

void SdlAudio::Stop(VoiceId voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelVoice_[static_cast<size_t>(ch)] = 0;
}

bool SdlAudio::IsPlaying(VoiceId voice) const {
    const int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudio::SetVolume(VoiceId voice, float volume) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlAudio::SetMuted(bool muted) {
    Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

}  // namespace eng
