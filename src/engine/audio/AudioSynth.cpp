#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/constants.hpp>

namespace eng {

namespace {

constexpr float kTau = glm::two_pi<float>();
constexpr float kRate = static_cast<float>(AudioSynth::kSampleRate);

using Buffer = std::vector<float>;

Buffer Silence(float seconds) {
    return Buffer(static_cast<size_t>(seconds * kRate), 0.0f);
}

// Deterministic noise, so every run builds the same clips (and the game's random stream is untouched).
struct Noise {
    uint32_t state = 0x9e3779b9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Adds a decaying sine partial starting at `start` seconds.
void AddPartial(Buffer& b, float start, float freq, float amp, float decay, float phase = 0.0f) {
    const size_t s0 = static_cast<size_t>(start * kRate);
    for (size_t i = s0; i < b.size(); ++i) {
        const float t = static_cast<float>(i - s0) / kRate;
        b[i] += amp * std::exp(-t / decay) * std::sin(kTau * freq * t + phase);
    }
}

// Short linear fades so a clip never starts or stops with a click.
void Fade(Buffer& b, float inSeconds, float outSeconds) {
    const size_t in = std::min(b.size(), static_cast<size_t>(inSeconds * kRate));
    const size_t out = std::min(b.size(), static_cast<size_t>(outSeconds * kRate));
    for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void Normalize(Buffer& b, float peak) {
    float m = 0.0f;
    for (float v : b) m = std::max(m, std::abs(v));
    if (m > 0.0f)
        for (float& v : b) v *= peak / m;
}

Buffer Door() {
    Buffer b = Silence(0.75f);
    Noise n;
    // Creak: a buzzy tone whose pitch wanders as the hinge turns, made of bursts of friction.
    float phase = 0.0f;
    const size_t creakEnd = static_cast<size_t>(0.45f * kRate);
    for (size_t i = 0; i < creakEnd; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float freq = 180.0f + 90.0f * std::sin(kTau * 2.2f * t) + 40.0f * t;
        phase += kTau * freq / kRate;
        const float buzz = std::sin(phase) + 0.5f * std::sin(2 * phase) + 0.25f * std::sin(3 * phase);
        const float grain = 0.6f + 0.4f * std::sin(kTau * 23.0f * t);  // stick-slip pulses
        const float env = std::sin(glm::pi<float>() * t / 0.45f);
        b[i] += 0.35f * buzz * grain * env + 0.03f * n.Next() * env;
    }
    // Thud: a low knock with a little wood noise.
    AddPartial(b, 0.47f, 70.0f, 1.0f, 0.07f);
    AddPartial(b, 0.47f, 140.0f, 0.35f, 0.04f);
    const size_t t0 = static_cast<size_t>(0.47f * kRate);
    float lp = 0.0f;
    for (size_t i = t0; i < b.size(); ++i) {
        const float t = static_cast<float>(i - t0) / kRate;
        lp += 0.15f * (n.Next() - lp);  // dull the noise
        b[i] += 0.6f * lp * std::exp(-t / 0.03f);
    }
    return b;
}

Buffer Place() {
    Buffer b = Silence(0.16f);
    float phase = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float freq = 180.0f + 520.0f * std::exp(-t / 0.025f);  // quick downward sweep
        phase += kTau * freq / kRate;
        b[i] = std::sin(phase) * std::exp(-t / 0.045f);
    }
    return b;
}

Buffer Horn() {
    Buffer b = Silence(0.6f);
    // Two horn pitches a third apart; a few odd harmonics give the brassy edge without harshness.
    for (float f : {392.0f, 494.0f})
        for (int h = 1; h <= 5; h += 2) AddPartial(b, 0.0f, f * h, 1.0f / (h * h), 1e9f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float attack = std::min(1.0f, t / 0.02f);
        const float release = std::min(1.0f, (0.6f - t) / 0.08f);
        b[i] *= attack * std::max(0.0f, release);
    }
    return b;
}

Buffer Cash() {
    Buffer b = Silence(1.0f);
    Noise n;
    // "Ka": the drawer's mechanical clack.
    const size_t clack = static_cast<size_t>(0.06f * kRate);
    float hp = 0.0f, last = 0.0f;
    for (size_t i = 0; i < clack; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float x = n.Next();
        hp = 0.7f * (hp + x - last);  // brighten the noise
        last = x;
        b[i] += 0.8f * hp * std::exp(-t / 0.012f);
    }
    AddPartial(b, 0.0f, 220.0f, 0.4f, 0.02f);
    // "Ching": a bright bell with inharmonic partials.
    const float f = 2093.0f;
    const std::pair<float, float> partials[] = {{1.0f, 1.0f}, {2.76f, 0.45f}, {5.40f, 0.2f}, {1.5f, 0.3f}};
    for (auto [ratio, amp] : partials) AddPartial(b, 0.12f, f * ratio, amp * 0.6f, 0.35f / ratio + 0.05f);
    return b;
}

Buffer Bell() {
    Buffer b = Silence(1.4f);
    const float f = 1318.5f;
    const std::pair<float, float> partials[] = {{1.0f, 1.0f}, {2.0f, 0.5f}, {2.76f, 0.35f}, {5.40f, 0.12f}};
    for (auto [ratio, amp] : partials) AddPartial(b, 0.0f, f * ratio, amp, 0.45f / ratio + 0.05f);
    return b;
}

Buffer Engine() {
    // One second of whole-hertz partials: every partial completes whole cycles, so the loop is seamless.
    Buffer b = Silence(1.0f);
    const std::pair<float, float> partials[] = {
        {36, 1.0f}, {72, 0.6f}, {108, 0.35f}, {144, 0.2f}, {37, 0.4f}};
    float phase = 0.3f;
    for (auto [freq, amp] : partials) {
        for (size_t i = 0; i < b.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            // A slow 4 Hz throb of the cylinders.
            b[i] += amp * (0.8f + 0.2f * std::sin(kTau * 4.0f * t)) * std::sin(kTau * freq * t + phase);
        }
        phase += 1.1f;
    }
    return b;
}

struct Recipe {
    const char* name;
    Buffer (*make)();
    bool loop;
};

constexpr Recipe kRecipes[] = {
    {"door", Door, false}, {"place", Place, false}, {"horn", Horn, false},
    {"cash", Cash, false}, {"bell", Bell, false},   {"engine", Engine, true},
};

}  // namespace

const std::vector<std::string>& AudioSynth::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Recipe& r : kRecipes) n.emplace_back(r.name);
        return n;
    }();
    return names;
}

AudioClipRef AudioSynth::Generate(std::string_view name) {
    for (const Recipe& r : kRecipes) {
        if (name != r.name) continue;
        Buffer b = r.make();
        if (!r.loop) Fade(b, 0.002f, 0.02f);
        Normalize(b, kPeak);
        auto clip = AudioClip::FromFloat(r.name, kSampleRate, b);
        clip->loopable = r.loop;
        return clip;
    }
    return nullptr;
}

AudioClipRef AudioSynth::Get(std::string_view name) {
    static std::map<std::string, AudioClipRef, std::less<>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    AudioClipRef clip = Generate(name);
    if (clip) cache.emplace(std::string(name), clip);
    return clip;
}

}  // namespace eng
