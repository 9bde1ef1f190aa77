/*
 * Converts float samples to 16-bit PCM and measures how loud a clip gets.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, int sampleRate,
                                                const std::vector<float>& pcm) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->samples.resize(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) {
        // NaN and infinities become silence, and clamping before scaling keeps the result inside
        // 16 bits: 0.5 becomes 16384, and -3 becomes -32767.
        const float v = std::isfinite(pcm[i]) ? std::clamp(pcm[i], -1.0f, 1.0f) : 0.0f;
        clip->samples[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    return clip;
}

float AudioClip::Peak() const {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Uses the same scale as FromFloat, so a full-scale sample reads as 1.
    return static_cast<float>(peak) / 32767.0f;
}

}  // namespace eng
