#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Mono 16-bit PCM. Clips are shared and never change once made, so backends may cache what they
// build from them.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;
    bool loopable = false;  // its end runs on into its start, so it repeats without a click

    float duration() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
    // Converts float samples in -1..1 (values beyond are clamped).
    static std::shared_ptr<AudioClip> FromFloat(std::string name, int sampleRate,
                                                const std::vector<float>& pcm);
    float Peak() const;  // largest magnitude, 0..1
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace eng
