// A player gets from the lobby into the ground-floor corridor and up to a room door with the keyboard
// alone.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "content/Scenes.h"
#include "engine/input/Input.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/Prefs.h"

namespace {

class Walk : public contenttest::RealDataFolder {
protected:
    void SetUp() override {
        RealDataFolder::SetUp();
        eng::InputSystem::Get();
        content::RegisterScenes(engine_);
        ASSERT_TRUE(engine_.LoadSceneNow(1));
        player_ = engine_.scene().Find("Player");
        ASSERT_NE(player_, nullptr);
    }
    // Turns the body to `yaw` and holds W for `seconds`.
    void WalkFor(float yaw, float seconds) {
        player_->transform().SetEulerAngles({0, yaw, 0});
        auto& in = eng::InputSystem::Get();
        in.PushKey(eng::KeyCode::W, true);
        engine_.Advance(seconds);
        in.PushKey(eng::KeyCode::W, false);
        engine_.Advance(0.1f);
    }
    glm::vec3 At() const { return player_->transform().position(); }
    eng::GameObject* player_ = nullptr;
};

TEST_F(Walk, FromTheLobbyToRoomZerosDoor) {
    // A step to the left of the start, clear of the plant beside the desk.
    player_->transform().SetPosition(At() + glm::vec3(-1.0f, 0.0f, 0.0f));
    engine_.Advance(0.2f);  // settle on the floor
    const glm::vec3 start = At();
    WalkFor(0, 1.6f);  // north, past the desk, into the corridor
    EXPECT_GT(At().z, 12.2f) << "stopped at z " << At().z;
    EXPECT_NEAR(At().x, start.x, 0.3f);
    WalkFor(270, 1.0f);  // west along the corridor
    EXPECT_LT(At().x, -8.0f);
    WalkFor(0, 1.0f);  // north to room 0's door, which holds the player back
    const glm::vec3 door = engine_.scene()
                               .Find("Hotel")
                               ->transform()
                               .Find("Rooms")
                               ->Find("Oda_0")
                               ->Find("DoorHinge")
                               ->position();
    EXPECT_GT(At().z, 14.0f);
    EXPECT_LT(At().z, 15.0f);  // the closed room keeps the player out
    EXPECT_NEAR(At().x, door.x + 0.5f, 1.0f);
    EXPECT_GT(At().y, -0.1f);  // still on the floor
}

}  // namespace
