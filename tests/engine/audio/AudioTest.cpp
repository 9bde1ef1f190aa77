/*
 * Plays clips through an audio source on the null backend and checks, as the engine clock
 * advances, when their voices end. The fixture supplies an engine with one source, and Tone makes
 * clips of a chosen length. The remaining tests read the samples of the generated clips and of the
 * float conversion directly. Backend and mute switch are global, so a test that changes them
 * affects whatever runs after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/Engine.h"

using namespace eng;

namespace {

// At 1000 samples a second the sample count equals the milliseconds: 0.5 s gives 500 samples.
AudioClipRef Tone(float seconds) {
    return AudioClip::FromFloat("tone", 1000, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.5f));
}

struct Sources : testing::Test {
    Engine e;
    GameObject* go = e.scene().CreateGameObject("speaker");
    AudioSource* src = go->AddComponent<AudioSource>();
};

}  // namespace

TEST_F(Sources, NullBackendPlaysForTheClipDurationOnTheGameClock) {
    src->clip = Tone(0.5f);
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    // The checks sit on both sides of the 0.5 s end: 0.45 s is before it and 0.55 s after it.
    e.Advance(0.45f);
    EXPECT_TRUE(src->isPlaying());
    e.Advance(0.1f);
    EXPECT_FALSE(src->isPlaying());

    Time::SetTimeScale(0.5f);  // the game clock, not the wall clock
    src->Play();
    // Advance counts game seconds, so at half speed the same 0.45 and 0.1 must give the same
    // answers as before.
    e.Advance(0.45f);
    EXPECT_TRUE(src->isPlaying());
    e.Advance(0.1f);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(Sources, OneShotsOverlapAndStopEndsAll) {
    // The cast to a reference throws if another backend is active, which fails the test instead of
    // counting the wrong voices.
    auto& null = dynamic_cast<NullAudio&>(Audio::backend());
    const size_t before = null.voiceCount();
    src->PlayOneShot(Tone(1.0f), 0.5f);
    e.Advance(0.5f);
    src->PlayOneShot(Tone(1.0f));
    EXPECT_EQ(null.voiceCount(), before + 2) << "the second does not cut the first";
    // The first one-shot would now be at 1.1 s and has ended; the second is at 0.6 s of its 1 s.
    e.Advance(0.6f);
    EXPECT_TRUE(src->isPlaying()) << "the second one-shot still plays";
    src->Stop();
    EXPECT_FALSE(src->isPlaying());

    src->clip = Tone(0.1f);
    src->loop = true;
    src->Play();
    // Three seconds are 30 passes of the 0.1 s clip.
    e.Advance(3.0f);
    EXPECT_TRUE(src->isPlaying()) << "a loop plays until stopped";
    src->Play();  // restarting replaces the loop instead of stacking a second one
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(Sources, DisabledOrInactiveSourcesStayQuiet) {
    src->clip = Tone(1.0f);
    src->SetEnabled(false);
    src->Play();
    src->PlayOneShot(src->clip);
    EXPECT_FALSE(src->isPlaying());
    src->SetEnabled(true);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(src->isPlaying()) << "deactivating stops the sound";
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    src->PlayOneShot(nullptr);  // a missing clip is ignored
}

TEST_F(Sources, PlayOnAwakeAndMuteSwitch) {
    GameObject* other = e.scene().CreateGameObject("hum");
    // The object is inactive while the source is set up, so its awake comes only with the
    // activation below, when clip and playOnAwake are already in place.
    other->SetActive(false);
    auto* hum = other->AddComponent<AudioSource>();
    hum->clip = AudioSynth::Get("engine");
    hum->loop = true;
    hum->playOnAwake = true;
    other->SetActive(true);
    EXPECT_TRUE(hum->isPlaying());

    Audio::SetMuted(true);
    EXPECT_TRUE(Audio::muted());
    Audio::SetBackend(nullptr);  // a new backend inherits the switch
    EXPECT_TRUE(Audio::muted());
    // The switch outlives this test's engine, so it is turned off again for later tests.
    Audio::SetMuted(false);
}

TEST(Synth, EveryClipIsShortCleanAndUnclipped) {
    ASSERT_EQ(AudioSynth::Names().size(), 6u);
    for (const std::string& name : AudioSynth::Names()) {
        SCOPED_TRACE(name);
        AudioClipRef c = AudioSynth::Get(name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c, AudioSynth::Get(name)) << "built once and shared";
        EXPECT_EQ(c->sampleRate, AudioSynth::kSampleRate);
        EXPECT_GT(c->duration(), 0.1f);
        EXPECT_LT(c->duration(), 2.0f);
        EXPECT_NEAR(c->Peak(), AudioSynth::kPeak, 0.01f);
        // The largest jump between neighbouring samples shows clicks; a smooth clip changes gradually.
        int maxStep = 0;
        // Subtracting 16-bit samples is done in int, so even a jump across the full range does not
        // overflow.
        for (size_t i = 1; i < c->samples.size(); ++i)
            maxStep = std::max(maxStep, std::abs(c->samples[i] - c->samples[i - 1]));
        // A loop joins its last sample to its first, so that seam is measured. A one-shot starts
        // from silence and ends in it, so its outer samples are measured against 0.
        const int edge = c->loopable
                             ? std::abs(c->samples.front() - c->samples.back())
                             : std::max(std::abs(int{c->samples.front()}), std::abs(int{c->samples.back()}));
        // The floor of 64, about 0.2 % of full scale, keeps a very smooth clip from failing over a
        // tiny edge.
        EXPECT_LE(edge, std::max(maxStep, 64)) << "the clip starts and ends without a click";
    }
    EXPECT_TRUE(AudioSynth::Get("engine")->loopable);
    EXPECT_EQ(AudioSynth::Get("trumpet"), nullptr);
}

TEST(Synth, ClipsAreDistinctAndRepeatable) {
    for (const std::string& a : AudioSynth::Names()) {
        // Generate builds the clip anew while Get returns the shared one, so equal samples mean
        // that synthesis gives the same result each time.
        EXPECT_EQ(AudioSynth::Generate(a)->samples, AudioSynth::Get(a)->samples) << a;
        // Comparing only when a sorts before b visits each pair once and skips a clip paired with
        // itself.
        for (const std::string& b : AudioSynth::Names())
            if (a < b) {
                EXPECT_NE(AudioSynth::Get(a)->samples, AudioSynth::Get(b)->samples) << a << " " << b;
            }
    }
}

TEST(Clip, FromFloatClampsAndRejectsNonFinite) {
    auto c = AudioClip::FromFloat("x", 8000, {2.0f, -2.0f, NAN, 0.5f});
    // Values are clamped to -1 and 1 and scaled by 32767, so the negative limit is -32767. NAN
    // becomes silence, and 0.5 gives 16383.5, which rounds up to 16384.
    EXPECT_EQ(c->samples, (std::vector<int16_t>{32767, -32767, 0, 16384}));
    EXPECT_FLOAT_EQ(c->duration(), 4.0f / 8000.0f);
}
