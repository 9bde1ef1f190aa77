/*
 * Stands in for an audio device while that device opens on another thread. Calls poll the opening
 * result first, then go to the device if it is there and to the silent backend if not. Loops
 * started early are remembered and restarted on the device at takeover, with a map from the
 * caller's ids to the device's.
 */
#include "engine/audio/DeferredAudio.h"

#include <chrono>

#include <spdlog/spdlog.h>

namespace eng {

DeferredAudio::DeferredAudio(Opener open)
    : opening_(std::async(std::launch::async, [open = std::move(open)] {
          Opened o;
          o.device = open(o.error);
          return o;
      })) {}

DeferredAudio::~DeferredAudio() {
    if (opening_.valid()) opening_.wait();
}

bool DeferredAudio::Poll() const {
    if (!opening_.valid()) return device_ != nullptr;
    if (opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    // get() leaves the future invalid, so the takeover runs once and later polls just test
    // `device_`.
    Opened o = opening_.get();
    if (!o.device) {
        spdlog::warn("{}; the game runs without sound", o.error);
        loops_.clear();
        return false;
    }
    device_ = std::move(o.device);
    device_->SetMuted(muted_);
    // Carried loops start from their beginning. If the game holds id 7 and the device returns 12,
    // `carried_` maps 7 to 12.
    for (auto& [id, loop] : loops_)
        if (silent_.IsPlaying(id)) carried_[id] = device_->Play(loop.clip, loop.volume, true);
    loops_.clear();
    return true;
}

VoiceId DeferredAudio::DeviceId(VoiceId v) const {
    auto it = carried_.find(v);
    return it == carried_.end() ? v : it->second;
}

VoiceId DeferredAudio::Play(const AudioClipRef& clip, float volume, bool loop) {
    if (Poll()) return device_->Play(clip, volume, loop);
    const VoiceId id = silent_.Play(clip, volume, loop);
    if (id && loop && opening_.valid()) loops_[id] = {clip, volume};
    return id;
}

void DeferredAudio::Stop(VoiceId v) {
    // The device id must be looked up before the mapping is erased below.
    if (Poll()) device_->Stop(DeviceId(v));
    carried_.erase(v);
    loops_.erase(v);
    silent_.Stop(v);
}

bool DeferredAudio::IsPlaying(VoiceId v) const {
    if (!Poll()) return silent_.IsPlaying(v);
    // The silent copy of a carried loop runs on until Stop, so only the device's answer counts
    // here.
    if (carried_.count(v)) return device_->IsPlaying(carried_.at(v));
    // A one-shot started before the device opened keeps its length on the game clock.
    return device_->IsPlaying(v) || silent_.IsPlaying(v);
}

void DeferredAudio::SetVolume(VoiceId v, float volume) {
    // Stored before Poll, because a takeover inside that call starts the loop at this volume.
    if (auto it = loops_.find(v); it != loops_.end()) it->second.volume = volume;
    if (Poll()) device_->SetVolume(DeviceId(v), volume);
    silent_.SetVolume(v, volume);
}

void DeferredAudio::SetMuted(bool muted) {
    muted_ = muted;
    // A device not yet taken over gets the stored setting in Poll.
    if (device_) device_->SetMuted(muted);
}

}  // namespace eng
