#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

// The game's sounds, made in code: no sound files ship with the game.
//   door    creak of a hinge, then the thud of the door
//   place   a soft "pop" when furniture is set down
//   horn    a two-tone car horn
//   cash    cash register: drawer "ka" and bell "ching"
//   bell    reception desk bell "ding"
//   engine  idling engine hum, loops seamlessly
// Every clip peaks at kPeak, which leaves head room for sounds that overlap (the mixer clamps the sum).
class AudioSynth {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr float kPeak = 0.7f;

    static const std::vector<std::string>& Names();
    // Builds the clip afresh; null for an unknown name.
    static AudioClipRef Generate(std::string_view name);
    // The shared copy, built on first use.
    static AudioClipRef Get(std::string_view name);
};

}  // namespace eng
