// Engine components placed from the data: the on-screen joystick and sound sources.
#include <string>

#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "content/Scenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/JoystickView.h"

namespace {

using RealData = contenttest::RealDataFolder;

// The game scene carries one joystick with its view, and a finger on the left of the screen drives it.
TEST_F(RealData, TheGameSceneHasADrivableJoystick) {
    eng::Prefs::SetString("otelAdi", "Test Hotel");  // a first start's name panel would cover the stick
    // The scenes have to be registered before LoadSceneNow can pick number 1, and the preference
    // above has to be stored before that scene starts.
    content::RegisterScenes(engine_);
    ASSERT_TRUE(engine_.LoadSceneNow(1));
    auto sticks = engine_.scene().FindObjectsOfType<eng::Joystick>();
    ASSERT_EQ(sticks.size(), 1u);
    auto* view = engine_.scene().FindObjectOfType<eng::JoystickView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->joystick.get(), sticks[0]);
    engine_.Advance(0.1f);

    auto& input = engine_.GetSystem<eng::InputSystem>();
    const glm::vec2 down{200, 200};
    // Press, drag and release each get a step of their own, so the stick sees them in separate
    // frames. The drag goes from (200, 200) to (200, 500), straight along +y, which has to read as
    // nearly full Vertical. After the release it has to be exactly 0, not just small.
    input.PushFingerDown(0, down);
    engine_.Step(1.0f / 60);
    input.PushFingerMove(0, down + glm::vec2(0, 300));
    engine_.Step(1.0f / 60);
    EXPECT_TRUE(sticks[0]->active());
    EXPECT_GT(sticks[0]->Vertical(), 0.9f);
    input.PushFingerUp(0, down + glm::vec2(0, 300));
    engine_.Step(1.0f / 60);
    EXPECT_EQ(sticks[0]->Vertical(), 0.0f);
}

class Sounds : public contenttest::DataFolder {};

TEST_F(Sounds, SourcesTakeAClipByNameAndPlayOnAwake) {
    Write("prefabs/taxi.json", R"({"prefab": {"name": "Taxi", "components": [
        {"type": "AudioSource", "clip": "engine", "volume": 0.4, "loop": true, "playOnAwake": true}]}})");
    Write("scene.json", R"({"objects": [{"name": "Desk", "components": [
        {"type": "AudioSource", "clip": "bell", "playOnAwake": false}]}]})");
    Load();
    ASSERT_TRUE(loaded_) << loader_->ErrorText();
    auto* bell = engine_.scene().Find("Desk")->GetComponent<eng::AudioSource>();
    EXPECT_EQ(bell->clip, eng::AudioSynth::Get("bell"));
    EXPECT_FALSE(bell->isPlaying());

    // The prefab comes from a loader of its own and never appears in scene.json, so this also
    // covers sources that enter a running scene through Instantiate.
    content::SceneLoader prefabs(root_);
    eng::PrefabRef taxi = prefabs.LoadPrefab("prefabs/taxi.json");
    ASSERT_TRUE(taxi) << prefabs.ErrorText();
    eng::GameObject* car = eng::Instantiate(taxi);
    auto* hum = car->GetComponent<eng::AudioSource>();
    EXPECT_EQ(hum->clip->name, eng::AudioSynth::Get("engine")->name);
    EXPECT_NEAR(hum->volume, 0.4f, 1e-6f);
    // Thirty seconds of engine time pass here, so playOnAwake alone would not be enough for the
    // check below: the loop flag from the data must have reached the source as well.
    engine_.Advance(30.0f);
    EXPECT_TRUE(hum->isPlaying());  // looping
    eng::Destroy(car);
    engine_.Step(1.0f / 60);

    const struct {
        const char* source;
        const char* message;
    } bad[] = {
        {R"({"type": "AudioSource", "clip": "trumpet"})",
         R"(data/scene.json: object "A": component "AudioSource": field "clip": no sound named "trumpet" (there are )"},
        {R"({"type": "AudioSource", "clip": "bell", "volume": 1.5})",
         R"(data/scene.json: object "A": component "AudioSource": "volume" is 0 to 1)"},
    };
    // Only the start of the message is compared, so the first case can stop at "(there are " and
    // need not change when sounds are added. Each Load makes a new loader, so FirstError belongs
    // to the case at hand.
    for (const auto& b : bad) {
        Write("scene.json", std::string(R"({"objects": [{"name": "A", "components": [)") + b.source + "]}]}");
        Load();
        EXPECT_FALSE(loaded_);
        EXPECT_EQ(FirstError().substr(0, std::string(b.message).size()), b.message) << loader_->ErrorText();
    }
}

}  // namespace
