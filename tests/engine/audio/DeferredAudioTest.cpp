/*
 * Checks how sound calls behave while an audio device is still opening, after it has opened, and
 * when there is none. The opener given to DeferredAudio waits on a promise, so a test decides when
 * and how the opening ends. A test makes its early calls first, then calls Open once, since a
 * promise can be fulfilled a single time, and then looks at what arrived. The fake device writes
 * into the fixture's voice map and mute flag, where the tests read them.
 */
#include <future>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/DeferredAudio.h"
#include "engine/core/Engine.h"

using namespace eng;

namespace {

AudioClipRef Tone(float seconds) {
    // With 1000 samples to the second, Tone(0.5f) holds 500 samples and lasts half a second.
    return AudioClip::FromFloat("tone", 1000, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.5f));
}

// A device that keeps what it was asked to play.
struct FakeDevice final : AudioBackend {
    struct Voice {
        AudioClipRef clip;
        float volume;
        bool loop;
    };
    std::map<VoiceId, Voice>* voices;
    bool* muted;
    VoiceId Play(const AudioClipRef& clip, float volume, bool loop) override {
        const VoiceId id = Audio::NewVoiceId();
        (*voices)[id] = {clip, volume, loop};
        return id;
    }
    void Stop(VoiceId v) override { voices->erase(v); }
    bool IsPlaying(VoiceId v) const override { return voices->count(v) > 0; }
    // at() throws for an id that is not in the map, so a volume change for a stopped voice fails
    // the test instead of adding an empty entry.
    void SetVolume(VoiceId v, float volume) override { voices->at(v).volume = volume; }
    void SetMuted(bool m) override { *muted = m; }
    const char* name() const override { return "fake"; }
};

// The device opens when the test says, as a slow sound system would.
struct DeferredAudioTest : testing::Test {
    Engine e;
    std::map<VoiceId, FakeDevice::Voice> voices;
    bool deviceMuted = false;
    std::promise<bool> release;
    // Declared last and so destroyed first, while the engine, the voices and the flag still exist.
    std::unique_ptr<DeferredAudio> audio;

    void SetUp() override {
        // share() is needed because get() on a plain future is not const, while the lambda's
        // captured copy is.
        audio = std::make_unique<DeferredAudio>([this, ready = release.get_future().share()](std::string& why)
                                                    -> std::unique_ptr<AudioBackend> {
            if (!ready.get()) {
                why = "no device here";
                return nullptr;
            }
            auto d = std::make_unique<FakeDevice>();
            d->voices = &voices;
            d->muted = &deviceMuted;
            return d;
        });
    }
    void Open(bool ok) {
        release.set_value(ok);
        // At most 2000 rounds of at least 1 ms each, so an opening that never ends fails the
        // assertion below instead of hanging.
        for (int i = 0; i < 2000 && audio->opening(); ++i) {
            audio->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(audio->opening());
    }
};

}  // namespace

TEST_F(DeferredAudioTest, LoopsStartedWhileOpeningCarryOverUnderTheirIds) {
    const VoiceId music = audio->Play(Tone(1.0f), 0.8f, true);
    const VoiceId stopped = audio->Play(Tone(1.0f), 1.0f, true);
    const VoiceId click = audio->Play(Tone(0.5f), 1.0f, false);
    EXPECT_TRUE(audio->IsPlaying(music));
    EXPECT_STREQ(audio->name(), "opening");
    audio->Stop(stopped);
    audio->SetVolume(music, 0.4f);
    audio->SetMuted(true);

    Open(true);
    EXPECT_STREQ(audio->name(), "fake");
    ASSERT_EQ(voices.size(), 1u) << "only the loop still playing goes to the device";
    // The device's key need not equal music. Both names refer into the map's element, so they are
    // valid only until Stop erases it.
    const auto& [deviceId, v] = *voices.begin();
    EXPECT_TRUE(v.loop);
    EXPECT_FLOAT_EQ(v.volume, 0.4f);
    EXPECT_TRUE(deviceMuted);
    EXPECT_TRUE(audio->IsPlaying(music));
    EXPECT_FALSE(audio->IsPlaying(stopped));
    EXPECT_TRUE(audio->IsPlaying(click)) << "a one-shot keeps its length on the game clock";
    // 0.6 seconds of game time passes the end of the 0.5 second click, which the device never
    // received.
    e.Advance(0.6f);
    EXPECT_FALSE(audio->IsPlaying(click));

    // The game's id still reaches the device's voice.
    audio->SetVolume(music, 0.1f);
    EXPECT_FLOAT_EQ(voices.at(deviceId).volume, 0.1f);
    audio->Stop(music);
    EXPECT_TRUE(voices.empty());
    EXPECT_FALSE(audio->IsPlaying(music));

    const VoiceId later = audio->Play(Tone(1.0f), 1.0f, false);
    EXPECT_TRUE(voices.count(later)) << "once open, sounds go straight to the device";
}

TEST_F(DeferredAudioTest, WithoutADeviceTheGameStaysSilentOnTheGameClock) {
    const VoiceId loop = audio->Play(Tone(1.0f), 1.0f, true);
    Open(false);
    EXPECT_STREQ(audio->name(), "null");
    EXPECT_TRUE(audio->IsPlaying(loop));
    const VoiceId shot = audio->Play(Tone(0.5f), 1.0f, false);
    EXPECT_TRUE(audio->IsPlaying(shot));
    e.Advance(0.6f);
    EXPECT_FALSE(audio->IsPlaying(shot));
    audio->Stop(loop);
    EXPECT_FALSE(audio->IsPlaying(loop));
    EXPECT_TRUE(voices.empty());
}
