// Widgets flying across the screen by tween: to a point, to another widget, to a world point.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/ui/UITweens.h"

namespace eng::test {
namespace {

constexpr float kFrame = 1.0f / 60;

void ExpectNear2(glm::vec2 a, glm::vec2 b, float tol = 0.05f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// A box on a shrunk, turned panel flies into a bag slot on another panel: the two parents map
// canvas units to pixels differently, so only a flight in screen space lands on the slot.
class Flight : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        RectTransform* shelf = UI::CreateRect(root(), "Shelf", Anchors::At({0.25f, 0.5f}, {0, 0}, {400, 400}));
        shelf->gameObject()->transform().SetLocalScale({0.5f, 0.5f, 1});
        shelf->gameObject()->transform().SetLocalEulerAngles({0, 0, 30});
        box = UI::CreatePanel(&shelf->transform(), "Box", Anchors::Center({40, -20}, {80, 80}), Colors::white)
                  ->GetComponent<RectTransform>();
        RectTransform* bag = UI::CreateRect(root(), "Bag", Anchors::At({1, 0}, {-200, 150}, {300, 200}));
        slot = UI::CreatePanel(&bag->transform(), "Slot_2", Anchors::At({0, 1}, {60, -50}, {90, 90}),
                               Colors::white)
                   ->GetComponent<RectTransform>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    RectTransform* box = nullptr;
    RectTransform* slot = nullptr;
};

TEST_F(Flight, AWidgetLandsOnAnotherWidgetsPlace) {
    const glm::vec2 start = ScreenPivot(*box);
    const glm::vec2 end = slot->ScreenCenter();
    ASSERT_GT(glm::distance(start, end), 500.0f);
    DOMoveToWidget(*box, *slot, 0.5f).SetEase(Ease::Linear);
    Steps(15);
    ExpectNear2(ScreenPivot(*box), (start + end) * 0.5f);
    Steps(15);
    ExpectNear2(ScreenPivot(*box), end);
    ExpectNear2(box->ScreenCenter(), slot->ScreenCenter());
    EXPECT_EQ(box->transform().parent()->gameObject()->name, "Shelf");  // still on its own panel
}

TEST_F(Flight, ATargetThatMovesIsFollowedAndOneThatGoesLeavesTheWidgetWhereItIs) {
    DOMoveToWidget(*box, *slot, 0.5f);
    Steps(10);
    slot->anchoredPosition += glm::vec2(-300, -40);
    Steps(20);
    ExpectNear2(ScreenPivot(*box), slot->ScreenCenter());

    TweenHandle h = DOMoveToWidget(*box, *slot, 0.5f);
    Steps(10);
    const glm::vec2 at = ScreenPivot(*box);
    engine.scene().DestroyImmediate(slot->gameObject());
    Steps(30);
    ExpectNear2(ScreenPivot(*box), at);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(Flight, ToAScreenPointOrWhereAWorldPointShows) {
    DOScreenMove(*box, {300, 900}, 0.25f);
    Steps(15);
    ExpectNear2(ScreenPivot(*box), {300, 900});

    Screen::SetSize({1920, 1080});
    GameObject* eye = engine.scene().CreateGameObject("Eye");
    auto* cam = eye->AddComponent<Camera>();
    eye->transform().SetPosition({0, 1.6f, 0});
    const glm::vec3 crate{2, 1, 8};
    DOMoveToWorldPoint(*box, *cam, crate, 0.5f);
    Steps(15);
    eye->transform().SetEulerAngles({0, 10, 0});  // the player looks round mid-flight
    Steps(15);
    ExpectNear2(ScreenPivot(*box), glm::vec2(cam->WorldToScreenPoint(crate)), 0.1f);
    Screen::SetSize(Screen::kHeadlessSize);
}

}  // namespace
}  // namespace eng::test
