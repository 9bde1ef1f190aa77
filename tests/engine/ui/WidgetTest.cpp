/*
 * Drives the widgets as a player would and checks what they draw, report and notify. Most tests
 * build widgets on the fixture's canvas, send touches or keys directly to the UI system, then read
 * widget state or a freshly built draw list. Tests of tweens and of input system touches run the
 * engine instead, because those act only as frames pass. Positions are screen pixels with y
 * upwards; on the 1920 x 1080 screen one canvas unit is one pixel and the centre is (960, 540).
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "UITestSupport.h"
#include "engine/input/Input.h"
#include "engine/ui/Font.h"
#include "engine/ui/JoystickView.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/Utf8.h"

namespace eng {
namespace {

using test::UIFixture;

// A colour used for nothing else in these scenes, so counting quads of this colour counts exactly
// the widget under test.
const Color kPanelColour{0.1f, 0.2f, 0.3f, 1.0f};

class WidgetTest : public UIFixture {};

// Hidden by scale 0 (on either axis, on itself or an ancestor) or by being inactive: neither drawn nor hit.
TEST_F(WidgetTest, CollapsedOrInactiveWidgetsNeitherDrawNorTakeTouches) {
    struct Case {
        const char* name;
        // Gets both the button's object and its parent, so one table can hide the widget directly
        // or through an ancestor.
        void (*hide)(GameObject& panel, GameObject& parent);
    };
    const Case cases[] = {
        {"scale_zero",
         [](GameObject& p, GameObject&) {
             p.transform().SetLocalScale({0, 0, 0});
         }},
        {"scale_zero_x_only",
         [](GameObject& p, GameObject&) {
             // One collapsed axis is enough to leave no area.
             p.transform().SetLocalScale({0, 1, 1});
         }},
        {"parent_scale_zero",
         [](GameObject&, GameObject& parent) {
             parent.transform().SetLocalScale({0, 0, 1});
         }},
        {"inactive", [](GameObject& p, GameObject&) { p.SetActive(false); }},
        {"parent_inactive", [](GameObject&, GameObject& parent) { parent.SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image* group = UI::CreatePanel(root(), "Group", Anchors::Stretch(), Colors::clear);
        // The group fills the screen and would otherwise be hit itself once the button is hidden,
        // and the null hit below could not be expected.
        group->raycastTarget = false;
        Button* button = UI::CreateButton(&group->transform(), "Btn", "Go",
                                          Anchors::Center({0, 0}, {200, 100}), kPanelColour);
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        // Shows that the button was drawn before hiding, so the zero below is caused by the
        // hiding.
        ASSERT_EQ(QuadsWithColor(kPanelColour), 1u);
        c.hide(*button->gameObject(), *group->gameObject());
        EXPECT_EQ(QuadsWithColor(kPanelColour), 0u);
        EXPECT_EQ(ui->HitTest({960, 540}).graphic, nullptr);
        Tap({960, 540});
        EXPECT_EQ(clicks, 0);
        std::string why;
        // On failure LocateControl writes the reason into its second argument.
        EXPECT_FALSE(ui->LocateControl("Btn", why));
        EXPECT_EQ(why, "hidden");
        // Removed at once, so the next case finds only its own "Btn".
        engine.scene().DestroyImmediate(group->gameObject());
    }
}

TEST_F(WidgetTest, ButtonClicksOnlyOnReleaseInsideWhileInteractable) {
    Button* button =
        UI::CreateButton(root(), "Btn", "Go", Anchors::Center({0, 0}, {200, 100}), Colors::white);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The button covers 860..1060 by 490..590, so x = 1400 is well clear of it.
    const glm::vec2 inside(960, 540), outside(1400, 540);

    Touch(TouchPhase::Began, inside);
    EXPECT_EQ(clicks, 0);  // nothing on the way down
    EXPECT_TRUE(button->isPressed());
    Touch(TouchPhase::Ended, inside);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());

    Touch(TouchPhase::Began, inside);
    Touch(TouchPhase::Moved, outside);
    Touch(TouchPhase::Ended, outside);
    EXPECT_EQ(clicks, 1);  // released outside

    // A click needs both the press and the release on the button; a finger that slides in from
    // elsewhere does not count.
    Touch(TouchPhase::Began, outside);
    Touch(TouchPhase::Ended, inside);
    EXPECT_EQ(clicks, 1);  // pressed elsewhere

    Touch(TouchPhase::Began, inside);
    // A cancelled touch ends the press without a click, although it is still inside the button.
    Touch(TouchPhase::Canceled, inside);
    EXPECT_EQ(clicks, 1);

    button->interactable = false;
    Tap(inside);
    EXPECT_EQ(clicks, 1);
    std::string why;
    EXPECT_FALSE(ui->LocateControl("Btn", why));
    EXPECT_EQ(why, "not interactable");

    // The button's own flag is restored, so only the group can be what blocks the next tap.
    button->interactable = true;
    button->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Tap(inside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, ButtonTintShowsPressedAndDisabledLooks) {
    Button* button = UI::CreateButton(root(), "Btn", "", Anchors::Center({0, 0}, {200, 100}), Colors::white);
    // Returns the colour of the first quad drawn with the White texture, or clear when there is
    // none. Each call rebuilds the list, so it reflects the button's state at that moment.
    auto drawnColour = [&] {
        for (const UIQuad& q : ui->BuildDrawList().quads)
            if (q.texture == UITexture::White) return q.color;
        return Colors::clear;
    };
    EXPECT_EQ(drawnColour(), button->normalColor);
    Touch(TouchPhase::Began, {960, 540});
    EXPECT_EQ(drawnColour(), button->pressedColor);
    Touch(TouchPhase::Ended, {960, 540});
    // Set after the release, so the pressed look cannot be mistaken for the disabled one.
    button->interactable = false;
    EXPECT_EQ(drawnColour(), button->disabledColor);
}

TEST_F(WidgetTest, TopMostWidgetTakesTheTouchAndHandlersBubbleUp) {
    // Both are centred, and the one created later is drawn on top. Front covers x 910..1010 and
    // Back 760..1160.
    Button* back = UI::CreateButton(root(), "Back", "", Anchors::Center({0, 0}, {400, 400}), Colors::white);
    Button* front = UI::CreateButton(root(), "Front", "", Anchors::Center({0, 0}, {100, 100}), Colors::white);
    int backClicks = 0, frontClicks = 0;
    back->onClick.AddListener([&] { ++backClicks; });
    front->onClick.AddListener([&] { ++frontClicks; });
    // A tap on the front button's label reaches the button.
    Text* label = front->GetComponentInChildren<Text>();
    // Now the label itself is the topmost hit. It handles no clicks, so the touch has to climb to
    // the button above it in the hierarchy.
    label->raycastTarget = true;
    Tap({960, 540});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    // x = 1110 is outside Front but still on Back.
    Tap({960 + 150, 540});
    EXPECT_EQ(backClicks, 1);

    std::string why;
    EXPECT_TRUE(ui->LocateControl("Front", why)) << why;
    EXPECT_FALSE(ui->LocateControl("Back", why));  // its centre is under Front
    // The reason names the widget that was hit, which is Front's label and not the button.
    EXPECT_EQ(why, "covered by Text");
    EXPECT_FALSE(ui->LocateControl("Nope", why));
    EXPECT_EQ(why, "missing");

    // A higher sort order canvas is on top of everything in a lower one.
    GameObject* overlay = UI::CreateCanvas("Overlay", 5);
    // A fully clear panel still takes touches, so it blocks both buttons without being seen.
    UI::CreatePanel(&overlay->transform(), "Blocker", Anchors::Stretch(), Colors::clear);
    Tap({960, 540});
    // Still 1 from the first tap: the blocker swallowed this one.
    EXPECT_EQ(frontClicks, 1);
    EXPECT_TRUE(ui->IsPointOverUI({10, 10}));
}

TEST_F(WidgetTest, IsPointerOverUIFollowsTheFingerThatStartedOnUI) {
    // Covers 0..300 on both axes, so finger 1 starts on it and finger 2 does not.
    UI::CreatePanel(root(), "Hud", Anchors::At({0, 0}, {0, 0}, {300, 300}, {0, 0}), Colors::white);
    Touch(TouchPhase::Began, {100, 100}, 1);
    Touch(TouchPhase::Began, {1500, 500}, 2);
    EXPECT_TRUE(ui->IsPointerOverUI(1));
    // Both fingers are down at once, and each is judged by its own starting point.
    EXPECT_FALSE(ui->IsPointerOverUI(2));
    Touch(TouchPhase::Moved, {1500, 500}, 1);  // dragging off the panel keeps it a UI touch
    EXPECT_TRUE(ui->IsPointerOverUI(1));
    Touch(TouchPhase::Ended, {1500, 500}, 1);
    EXPECT_TRUE(ui->IsPointerOverUI(1));  // still answers in the frame it ends
    // The step clears the touch that ended, so the answer lasts for one frame only.
    ui->Step(1 / 60.0f);
    EXPECT_FALSE(ui->IsPointerOverUI(1));
    // A finger that was not seen at all is simply not over the UI.
    EXPECT_FALSE(ui->IsPointerOverUI(7));
}

TEST_F(WidgetTest, CanvasGroupAlphaMultipliesAndBlocksRaycastsControlsHits) {
    Image* outer = UI::CreatePanel(root(), "Outer", Anchors::Stretch(), Colors::clear);
    auto* g1 = outer->gameObject()->AddComponent<CanvasGroup>();
    g1->alpha = 0.5f;
    Image* inner =
        UI::CreatePanel(&outer->transform(), "Inner", Anchors::Center({0, 0}, {50, 50}), Colors::clear);
    inner->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    UI::CreatePanel(&inner->transform(), "Dot", Anchors::Stretch(), {1, 0, 0, 0.8f});
    // The alphas multiply down the hierarchy: 0.8 x 0.5 x 0.5 = 0.2.
    EXPECT_EQ(QuadsWithColor({1, 0, 0, 0.2f}), 1u);

    EXPECT_NE(ui->HitTest({960, 540}).graphic, nullptr);
    // Switched off on the outer group only, yet it lets touches through the inner widgets too.
    g1->blocksRaycasts = false;
    EXPECT_EQ(ui->HitTest({960, 540}).graphic, nullptr);

    g1->alpha = 0;
    // At alpha 0 the quads are left out altogether and not drawn transparent, as the empty list
    // below confirms.
    EXPECT_EQ(QuadsWithColor({1, 0, 0, 0}), 0u);
    EXPECT_EQ(ui->BuildDrawList().quads.size(), 0u);
}

TEST_F(WidgetTest, LabelGlyphsLandInsideTheLabelOnScreen) {
    if (!Font::Default()) GTEST_SKIP() << "DejaVu Sans not installed";
    // A screen smaller than the reference, so glyph positions are checked with a scale other than
    // 1.
    SetScreen({1280, 720});
    Text* label = UI::CreateText(root(), "Label", "Hello <color=red>you</color>", 40,
                                 Anchors::At({1, 0}, {-20, 20}, {400, 60}, {1, 0}), Colors::white,
                                 TextAnchor::MiddleRight);
    const UIRect rect = label->GetComponent<RectTransform>()->ScreenRect();
    size_t glyphs = 0, red = 0;
    float right = 0;
    for (const UIQuad& q : ui->BuildDrawList().quads) {
        // The label is the only widget, so every quad must be a glyph; any other texture would
        // make the counts below meaningless.
        ASSERT_EQ(q.texture, UITexture::Font);
        EXPECT_EQ(q.atlas, &Font::Default()->atlas());
        // One pixel of slack, as a glyph's quad may reach slightly past the rect.
        EXPECT_GE(q.min.x, rect.min.x - 1);
        EXPECT_LE(q.max.x, rect.max.x + 1);
        EXPECT_GE(q.min.y, rect.min.y - 1);
        EXPECT_LE(q.max.y, rect.max.y + 1);
        right = std::max(right, q.max.x);
        ++glyphs;
        red += q.color == Color(1, 0, 0, 1);
    }
    // "Hello" and "you" have 5 + 3 letters. The space draws nothing and the tags are not shown.
    EXPECT_EQ(glyphs, 8u);
    EXPECT_EQ(red, 3u);
    EXPECT_NEAR(right, rect.max.x, 4);  // right-aligned
}

TEST_F(WidgetTest, ImageFillCropsHorizontallyAndVerticallyAndPassesRadialToTheRenderer) {
    Image* img =
        UI::CreatePanel(root(), "Bar", Anchors::At({0, 0}, {0, 0}, {200, 100}, {0, 0}), Colors::white);
    // Rebuilds the list and returns a copy of its single quad, so a kept result does not depend on
    // later rebuilds. If the list is empty it returns a default quad and does not index past the
    // end.
    auto only = [&] {
        const auto& quads = ui->BuildDrawList().quads;
        EXPECT_EQ(quads.size(), 1u);
        return quads.empty() ? UIQuad{} : quads[0];
    };
    img->fillMethod = FillMethod::Horizontal;
    img->fillAmount = 0.25f;
    UIQuad q = only();
    // A quarter of 200 is 50. The texture is cropped by the same share, so the picture is cut off
    // and not squeezed.
    EXPECT_FLOAT_EQ(q.max.x, 50);
    EXPECT_FLOAT_EQ(q.uvTopRight.x, 0.25f);
    img->fillOrigin = 1;
    q = only();
    // Origin 1 fills from the right, so the quad starts at 200 - 50 = 150.
    EXPECT_FLOAT_EQ(q.min.x, 150);
    img->fillMethod = FillMethod::Vertical;
    img->fillOrigin = 0;
    img->fillAmount = 0.5f;
    q = only();
    EXPECT_FLOAT_EQ(q.max.y, 50);
    EXPECT_FLOAT_EQ(q.uvTopRight.y, 0.5f);  // v runs from the top row down

    img->fillMethod = FillMethod::Radial360;
    img->fillAmount = 0.25f;
    img->fillOrigin = 2;  // starts at the top, clockwise: the top-right quarter
    q = only();
    // The points are relative to the centre, with y upwards. A quarter turn clockwise from the top
    // keeps only the top right, so the other two points are dropped.
    EXPECT_TRUE(q.RadialKeeps({0.5f, 0.5f}));
    EXPECT_FALSE(q.RadialKeeps({-0.5f, 0.5f}));
    EXPECT_FALSE(q.RadialKeeps({0.5f, -0.5f}));

    // An empty fill gives no quad at all.
    img->fillAmount = 0;
    EXPECT_EQ(ui->BuildDrawList().quads.size(), 0u);
}

TEST_F(WidgetTest, RotatedWidgetReportsItsRotationToTheRenderer) {
    Image* arrow = UI::CreatePanel(root(), "Arrow", Anchors::Center({0, 0}, {100, 20}), Colors::white);
    arrow->transform().SetLocalEulerAngles({0, 0, -90});
    const UIQuad& q = ui->BuildDrawList().quads.at(0);
    // The angle is handed over in radians and keeps its sign: negative is clockwise.
    EXPECT_NEAR(q.rotation, -glm::half_pi<float>(), 1e-4);
    EXPECT_NEAR(q.max.x - q.min.x, 100, 1e-3);  // the rect before rotation
    glm::vec2 c[4];
    q.Corners(c);
    // From the centre the corner is (-50, -10). A clockwise quarter turn maps (x, y) to (y, -x),
    // giving (-10, 50) and so (950, 590).
    EXPECT_NEAR(c[0].x, 950, 1e-3);  // bottom-left corner turned clockwise to the top
    EXPECT_NEAR(c[0].y, 590, 1e-3);
}

TEST_F(WidgetTest, ScrollViewMasksClampsAndScrollsToTop) {
    ScrollView* view =
        UI::CreateScrollView(root(), "List", Anchors::At({0, 0}, {100, 100}, {400, 300}, {0, 0}), 1000);
    // Without the elastic overshoot, the positions below can be compared exactly.
    view->movementType = ScrollView::Movement::Clamped;
    RectTransform* content = view->content.get();
    // The view spans y 100..400. The row's top is 350 below the content's top, so it covers
    // -50..50, wholly under the view.
    Image* row = UI::CreatePanel(&content->transform(), "Row",
                                 {{0, 1}, {1, 1}, {0.5f, 1}, {0, -350}, {0, 100}}, kPanelColour);
    // The row sits under the viewport's bottom edge: clipped away, and not touchable there.
    EXPECT_EQ(QuadsWithColor(kPanelColour), 0u);
    EXPECT_NE(ui->HitTest({300, 50}).graphic, row);
    // 1 is the top of the list and 0 the bottom.
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1);

    // Drag up by 300 px: content follows, the row comes in.
    Touch(TouchPhase::Began, {300, 150});
    Touch(TouchPhase::Moved, {300, 300});
    Touch(TouchPhase::Moved, {300, 450});
    Touch(TouchPhase::Ended, {300, 450});
    // Moving the content up is a positive offset, and it follows the finger one to one: 450 - 150
    // = 300. The row now covers 250..350.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 300);
    ASSERT_EQ(QuadsWithColor(kPanelColour), 1u);
    for (const UIQuad& q : ui->BuildDrawList().quads)
        if (q.color == kPanelColour) {
            EXPECT_TRUE(q.clipped);
            // The clip is the view's own screen rect and stays put while the content scrolls.
            test::ExpectRectNear(q.clip, {{100, 100}, {500, 400}});
        }

    // Dragging far beyond the end stops at the end when clamped; inertia never leaves the range.
    Touch(TouchPhase::Began, {300, 150});
    Touch(TouchPhase::Moved, {300, 2000});
    Touch(TouchPhase::Ended, {300, 2000});
    // Content of 1000 in a view of 300 can scroll by at most 700, however far the finger goes.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 700);
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0);
    // Two seconds of ticks give any leftover speed from the drag time to act.
    for (int i = 0; i < 120; ++i) view->Tick(1 / 60.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 700);

    view->ScrollToTop();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1);
    // The speed is cleared too; otherwise inertia would carry the list away from the top again.
    EXPECT_EQ(view->velocity(), glm::vec2(0));
}

TEST_F(WidgetTest, ScrollViewElasticSpringsBackAndInertiaCoasts) {
    ScrollView* view =
        UI::CreateScrollView(root(), "List", Anchors::At({0, 0}, {0, 0}, {400, 300}, {0, 0}), 3000);
    RectTransform* content = view->content.get();
    // Pull past the top: the content moves less than the finger, then springs back.
    Touch(TouchPhase::Began, {200, 150});
    Touch(TouchPhase::Moved, {200, 100});
    // The finger ends 300 pixels lower, and outside the view, but the drag stays with the view it
    // began on.
    Touch(TouchPhase::Moved, {200, -150});
    EXPECT_LT(content->anchoredPosition.y, 0);
    // The content moved down, but by less than the finger's 300 pixels.
    EXPECT_GT(content->anchoredPosition.y, -300);
    Touch(TouchPhase::Ended, {200, -150});
    for (int i = 0; i < 120; ++i) view->Tick(1 / 60.0f);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);

    // A quick flick keeps going after release and slows down.
    Touch(TouchPhase::Began, {200, 50});
    for (int i = 1; i <= 5; ++i) {
        Touch(TouchPhase::Moved, {200, 50 + i * 30});
        // Ticking between the moves gives the drag a duration, and so a speed: 30 pixels per frame
        // is about 1800 per second.
        view->Tick(1 / 60.0f);
    }
    Touch(TouchPhase::Ended, {200, 200});
    // Position and speed are saved at release, to show afterwards that the list moved further
    // while slowing down.
    float released = content->anchoredPosition.y;
    float v0 = view->velocity().y;
    EXPECT_GT(v0, 0);
    for (int i = 0; i < 30; ++i) view->Tick(1 / 60.0f);
    EXPECT_GT(content->anchoredPosition.y, released);
    EXPECT_LT(view->velocity().y, v0);
}

TEST_F(WidgetTest, ButtonInsideScrollViewLosesItsClickWhenTheFingerDrags) {
    ScrollView* view =
        UI::CreateScrollView(root(), "List", Anchors::At({0, 0}, {0, 0}, {400, 300}, {0, 0}), 1000);
    // Fills the width along the top of the content, covering y 200..300 before any scrolling.
    Button* b = UI::CreateButton(&view->content->transform(), "Item", "",
                                 {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}}, Colors::white);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // A tap without movement still reaches the button, so the drag below is what costs the second
    // click.
    Tap({200, 250});
    EXPECT_EQ(clicks, 1);
    Touch(TouchPhase::Began, {200, 250});
    // 30 pixels are enough to start a drag, yet y = 280 is still over the button. The click is
    // lost to the scrolling, not to a release outside.
    Touch(TouchPhase::Moved, {200, 280});
    EXPECT_TRUE(view->dragging());
    Touch(TouchPhase::Ended, {200, 280});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, SliderFollowsTheFingerAndRoundsWholeNumbers) {
    Slider* s =
        UI::CreateSlider(root(), "Look", Anchors::At({0, 0}, {100, 100}, {440, 40}, {0, 0}), 0, 10, 2);
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // The handle area is inset by half the height (20) on each side: 120..520 maps to 0..10.
    Touch(TouchPhase::Began, {320, 120});
    EXPECT_FLOAT_EQ(s->value(), 5);
    // Far past the right end, so the value is clamped to 10 while the slider keeps the finger.
    Touch(TouchPhase::Moved, {1000, 120});
    EXPECT_FLOAT_EQ(s->value(), 10);
    Touch(TouchPhase::Ended, {1000, 120});
    // Handle and fill are placed by anchors that hold the value as a share of the range, so the
    // maximum is 1.
    EXPECT_FLOAT_EQ(s->handleRect->anchorMin.x, 1);
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 1);
    s->wholeNumbers = true;
    s->SetValue(3.4f);
    // The listener gets the rounded value, 3 and not 3.4. The release at 10 changed nothing and
    // added no entry.
    EXPECT_EQ(seen, (std::vector<float>{5, 10, 3}));
    s->SetValue(3.2f);  // same rounded value: no notification
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(WidgetTest, InputFieldCountsCharactersNotBytes) {
    // The last argument limits the text to 5 characters.
    InputField* f =
        UI::CreateInputField(root(), "Name", Anchors::Center({0, 0}, {600, 80}), "Hotel name", 36, 5);
    std::vector<std::string> changes;
    std::vector<std::string> ended;
    f->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    f->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    bool textInput = false;
    // Asks the host to show or hide its keyboard; the flag records the last request.
    ui->onTextInputRequest = [&](bool on) { textInput = on; };
    GameObject* hint = f->placeholder->gameObject();
    EXPECT_TRUE(hint->activeSelf());

    Tap({960, 540});
    ASSERT_TRUE(f->isFocused());
    EXPECT_TRUE(textInput);
    ui->OnTextInput("Ça\xC4\x9F");                            // Ç a ğ: 3 characters, 5 bytes
    ui->OnTextInput("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC");  // three euro signs, only two fit
    // Input that is too long is not refused as a whole: the characters that still fit are taken.
    EXPECT_EQ(f->text(), "Ça\xC4\x9F\xE2\x82\xAC\xE2\x82\xAC");
    EXPECT_EQ(utf8::Length(f->text()), 5u);
    // The visible label mirrors the field's text, and the hint disappears once there is any.
    EXPECT_EQ(f->textComponent->text, f->text());
    EXPECT_FALSE(hint->activeSelf());
    ui->OnTextInput("x");  // full
    // One notification for each of the first two inputs; the "x" changed nothing and is not
    // reported.
    EXPECT_EQ(changes.size(), 2u);

    ui->OnKey(UIKey::Backspace);  // removes a whole euro sign
    EXPECT_EQ(f->text(), "Ça\xC4\x9F\xE2\x82\xAC");
    // Home puts the caret at the start and Right steps over the two-byte first letter, so Delete
    // removes the 'a' after it.
    ui->OnKey(UIKey::Home);
    ui->OnKey(UIKey::Right);
    ui->OnKey(UIKey::Delete);  // the 'a'
    EXPECT_EQ(f->text(), "Ç\xC4\x9F\xE2\x82\xAC");
    ui->OnTextInput("\n<b>");  // the line break is dropped; only two characters fit
    // Three characters were left, so two more fit. They go in at the caret, after the first
    // letter, and not at the end.
    EXPECT_EQ(f->text(), "Ç<b\xC4\x9F\xE2\x82\xAC");
    // Typed markup has to show as typed, so the field's label must not parse tags.
    EXPECT_FALSE(f->textComponent->richText);
    ui->OnTextInput("\xFF");  // no room: ignored
    ui->OnKey(UIKey::End);
    // Makes room for one character; the same bad byte was ignored above because the field was
    // full.
    ui->OnKey(UIKey::Backspace);
    ui->OnTextInput("\xFF");  // a bad byte becomes U+FFFD, never a split sequence
    EXPECT_EQ(f->text(), "Ç<b\xC4\x9F\xEF\xBF\xBD");

    // The caret is drawn while focused (blink phase on right after typing).
    size_t withCaret = ui->BuildDrawList().quads.size();
    ui->OnKey(UIKey::Enter);
    EXPECT_FALSE(f->isFocused());
    EXPECT_FALSE(textInput);
    // Editing ended once, with the final text.
    EXPECT_EQ(ended, (std::vector<std::string>{f->text()}));
    // The caret is one quad, the only one that goes when the focus is lost.
    EXPECT_EQ(ui->BuildDrawList().quads.size(), withCaret - 1);

    // Text set by code is cleaned and cut the same way.
    f->SetText("abcdefgh");
    EXPECT_EQ(f->text(), "abcde");
}

TEST_F(WidgetTest, TappingElsewhereEndsEditing) {
    // No limit is passed here; the test is only about focus.
    InputField* f = UI::CreateInputField(root(), "Name", Anchors::Center({0, 0}, {600, 80}), "", 36);
    int ended = 0;
    f->onEndEdit.AddListener([&](const std::string&) { ++ended; });
    Tap({960, 540});
    EXPECT_TRUE(f->isFocused());
    // There is no widget at this point: a tap on empty space ends the editing as well, and
    // onEndEdit fires just once.
    Tap({10, 10});
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, 1);
}

TEST(FormatThousands, GroupsDigitsInThrees) {
    // Covers both sides of the first comma, 999 and 1000, and both ends of int. The smallest int
    // has no positive counterpart in that type, so a formatter that simply negates it would
    // overflow. It is written as a subtraction because 2147483648 is not an int literal.
    const std::pair<int, const char*> cases[] = {{0, "0"},
                                                 {999, "999"},
                                                 {1000, "1,000"},
                                                 {12345, "12,345"},
                                                 {-1234567, "-1,234,567"},
                                                 {2147483647, "2,147,483,647"},
                                                 {-2147483647 - 1, "-2,147,483,648"}};
    for (auto [value, text] : cases) EXPECT_EQ(FormatThousands(value), text);
}

TEST_F(WidgetTest, CounterShowsFormattedValuesAndEndsWithWhatCompletionSets) {
    Text* label = UI::CreateText(root(), "Coins", "10000", 40, Anchors::Center({0, 0}, {300, 60}));
    bool done = false;
    // The formatter turns each value in between into the label's text.
    DOCounter(*label, 10000, 12345, 1.0f, FormatThousands).OnComplete([&] {
        label->text = "12345";
        done = true;
    });
    engine.Advance(0.5f);
    // Halfway, the value lies between 10,000 and 12,345, so the comma shows that the formatter was
    // used.
    EXPECT_NE(label->text.find(','), std::string::npos) << label->text;
    EXPECT_NE(label->text, "10,000");
    // 0.5 + 0.6 seconds is past the end of the one-second tween, so it must have completed.
    engine.Advance(0.6f);
    EXPECT_TRUE(done);
    // Without a comma: the callback runs after the tween's last write, so its text stays.
    EXPECT_EQ(label->text, "12345");
}

TEST_F(WidgetTest, UITweensMoveTheirWidgetAndDieWithIt) {
    Image* img = UI::CreatePanel(root(), "Panel", Anchors::Center({0, 0}, {100, 100}), Colors::white);
    auto* rt = img->GetComponent<RectTransform>();
    auto* group = img->gameObject()->AddComponent<CanvasGroup>();
    // This fades the image's own colour, the next line the group's alpha. They are separate values
    // and do not disturb each other.
    DOFade(*img, 0.0f, 1.0f).SetEase(Ease::Linear);
    DOFade(*group, 0.5f, 1.0f).SetEase(Ease::Linear);
    DOFillAmount(*img, 0.0f, 1.0f).SetEase(Ease::Linear);
    // Two tweens share one vector, so each must write only its own axis or it would undo the
    // other.
    DOAnchorPosY(*rt, 300.0f, 1.0f).SetEase(Ease::Linear);
    DOAnchorPosX(*rt, -100.0f, 1.0f).SetEase(Ease::Linear);
    engine.Advance(0.5f);
    EXPECT_NEAR(img->color.w, 0.5f, 0.02f);
    // From 1 to 0.5, half done: 0.75.
    EXPECT_NEAR(group->alpha, 0.75f, 0.02f);
    EXPECT_NEAR(img->fillAmount, 0.5f, 0.02f);
    // The tolerances are 2% of each distance, 6 of 300 and 2 of 100, since frames need not land
    // exactly on half a second.
    EXPECT_NEAR(rt->anchoredPosition.y, 150, 6);
    EXPECT_NEAR(rt->anchoredPosition.x, -50, 2);
    engine.Advance(0.6f);
    // Compared exactly: a finished tween sets its end value without a rounding remainder.
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(-100, 300));

    DOColor(*img, {1, 0, 0, 1}, 1.0f);
    // The id is taken before the object goes, because it is still needed for the query after the
    // destruction.
    ObjectId id = img->gameObject()->instanceId();
    EXPECT_TRUE(Tweens::IsTweening(id));
    Destroy(img->gameObject());
    engine.Advance(0.5f);  // the tween on the destroyed image just stops
    EXPECT_FALSE(Tweens::IsTweening(id));
}

// Through the engine frame: the input system's touches reach the button before Update runs.
TEST_F(WidgetTest, TouchesFromTheInputSystemClickDuringTheFrame) {
    Button* b = UI::CreateButton(root(), "Btn", "Go", Anchors::Center({0, 0}, {200, 100}), Colors::white);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    InputSystem& input = InputSystem::Get();
    // A finger number other than 0, so the id must be passed on from the input system to the UI.
    input.PushFingerDown(3, {960, 540});
    engine.Step(1 / 60.0f);
    EXPECT_TRUE(ui->IsPointerOverUI(3));
    input.PushFingerUp(3, {960, 540});
    // Press and release are pushed in separate frames, and the click arrives in the step that
    // handles the release.
    engine.Step(1 / 60.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, JoystickViewDrawsAtTheJoystickAndLetsUIButtonsKeepTheirTouches) {
    auto* stick = engine.scene().CreateGameObject("Stick")->AddComponent<Joystick>();
    // The view fills the screen, so it must not count as UI that blocks the stick, or no touch
    // would be left for it.
    auto* view =
        UI::CreateRect(root(), "StickView", Anchors::Stretch())->gameObject()->AddComponent<JoystickView>();
    UI::CreatePanel(root(), "BagButton", Anchors::At({0, 0}, {0, 0}, {100, 100}, {0, 0}), Colors::white);
    engine.Step(1 / 60.0f);  // Start
    // The test does not set this callback itself; it has to be in place after the first frame,
    // before the joystick is asked about touches.
    ASSERT_TRUE(stick->ignoreTouchAt);
    // (50, 50) lies on the button, so the joystick leaves it alone; (300, 300) is over the view
    // only.
    EXPECT_TRUE(stick->ignoreTouchAt({50, 50}));
    EXPECT_FALSE(stick->ignoreTouchAt({300, 300}));

    std::vector<UIQuad> sprites;
    for (const UIQuad& q : ui->BuildDrawList().quads)
        if (q.sprite) sprites.push_back(q);
    // Two sprites are drawn, and the first must be centred on the joystick and as wide as twice
    // its radius.
    ASSERT_EQ(sprites.size(), 2u);
    glm::vec2 ring = (sprites[0].min + sprites[0].max) * 0.5f;
    EXPECT_NEAR(ring.x, stick->centre().x, 1e-3);
    EXPECT_NEAR(ring.y, stick->centre().y, 1e-3);
    EXPECT_NEAR(sprites[0].max.x - sprites[0].min.x, 2 * stick->radiusPixels(), 1e-3);
    view->showWhenIdle = false;
    // No finger is on the stick, so with this flag off neither sprite may be drawn.
    for (const UIQuad& q : ui->BuildDrawList().quads) EXPECT_EQ(q.sprite, nullptr);
}

// Nothing asks for the UI system here: a canvas brings it, so taps are routed anyway.
TEST(UISystemSetup, ACanvasIsEnoughForTouchesToReachButtons) {
    // Built by hand without the fixture, whose SetUp would already have asked for the UI system.
    Engine engine;
    GameObject* canvas = UI::CreateCanvas("Canvas");
    // Stretched over the whole canvas, so (100, 100) hits it without a fixed screen size.
    Button* b = UI::CreateButton(&canvas->transform(), "Btn", "Go", Anchors::Stretch(), Colors::white);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    InputSystem::Get().PushFingerDown(0, {100, 100});
    engine.Step(1 / 60.0f);
    InputSystem::Get().PushFingerUp(0, {100, 100});
    engine.Step(1 / 60.0f);
    EXPECT_EQ(clicks, 1);
}

TEST(CircleSprite, IsOpaqueInsideAndClearOutside) {
    SpriteRef disc = MakeCircleSprite(32);
    ASSERT_TRUE(disc->valid());
    // Index 3 is the alpha. The middle must be solid, while the corner is about 22.6 pixels from
    // the centre, outside a radius of 16.
    EXPECT_EQ(disc->pixel(16, 16)[3], 255);
    EXPECT_EQ(disc->pixel(0, 0)[3], 0);
    // With a thickness of 4 only a band along the edge is filled: the middle is clear, and the
    // pixel about 15 from the centre is solid.
    SpriteRef ring = MakeCircleSprite(32, 4);
    EXPECT_EQ(ring->pixel(16, 16)[3], 0);
    EXPECT_EQ(ring->pixel(16, 1)[3], 255);
}

}  // namespace
}  // namespace eng
