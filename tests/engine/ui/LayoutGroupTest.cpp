#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/Layout.h"

namespace eng {
namespace {

using test::ExpectRectNear;

// A 400 x 1000 panel at the canvas's bottom left (canvas units = pixels on the 1920x1080 screen).
class LayoutGroupTest : public test::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        panel = UI::CreateRect(root(), "Panel", Anchors::At({0, 0}, {0, 0}, {400, 1000}, {0, 0}));
    }
    RectTransform* Row(const std::string& name, glm::vec2 size, Transform* parent = nullptr) {
        return UI::CreateRect(parent ? parent : &panel->transform(), name, Anchors::Center({0, 0}, size));
    }
    LayoutElement* Element(RectTransform* rt, float minH, float prefH, float flexH) {
        auto* e = rt->gameObject()->AddComponent<LayoutElement>();
        e->minHeight = minH;
        e->preferredHeight = prefH;
        e->flexibleHeight = flexH;
        return e;
    }
    RectTransform* panel = nullptr;
};

TEST_F(LayoutGroupTest, VerticalGroupStacksFiveRowsFromTheTopInsideItsPadding) {
    auto* g = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    g->padding = {10, 30, 20, 40};  // left, right, top, bottom
    g->spacing = 8;
    g->childControlWidth = true;  // rows take the inner width
    g->childForceExpandHeight = false;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 5; ++i) rows.push_back(Row("Row" + std::to_string(i), {50, 60}));
    Layout::Rebuild();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const float top = 1000 - 20 - i * (60 + 8);
        ExpectRectNear(rows[i]->CanvasRect(), {{10, top - 60}, {370, top}});
    }
    // An inactive row leaves no gap; the next rebuild closes it up.
    rows[1]->gameObject()->SetActive(false);
    Layout::Rebuild();
    EXPECT_NEAR(rows[2]->CanvasRect().max.y, 1000 - 20 - 68, 0.01f);
    // The UI system lays out before it draws, so a caller need not rebuild itself.
    rows[1]->gameObject()->SetActive(true);
    ui->BuildDrawList();
    EXPECT_NEAR(rows[2]->CanvasRect().max.y, 1000 - 20 - 2 * 68, 0.01f);
}

TEST_F(LayoutGroupTest, ChildAlignmentPlacesTheLeftoverRoomOnBothAxes) {
    struct Case {
        TextAnchor align;
        glm::vec2 firstMin;  // bottom-left corner of the first 100 x 100 child
    };
    // Two 100 x 100 children, 10 apart, in 400 x 1000: 210 of height used, 790 left; 300 of width left.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {0, 900}},
        {TextAnchor::MiddleCenter, {150, 900 - 395}},
        {TextAnchor::LowerRight, {300, 900 - 790}},
    };
    auto* g = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    g->spacing = 10;
    g->childForceExpandWidth = false;
    g->childForceExpandHeight = false;
    RectTransform* a = Row("A", {100, 100});
    RectTransform* b = Row("B", {100, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        g->childAlignment = c.align;
        Layout::Rebuild();
        ExpectRectNear(a->CanvasRect(), {c.firstMin, c.firstMin + glm::vec2(100)});
        ExpectRectNear(b->CanvasRect(), {c.firstMin - glm::vec2(0, 110), c.firstMin + glm::vec2(100, -10)});
    }
}

TEST_F(LayoutGroupTest, ControlledSizesGrowFromMinimumToPreferredThenShareByFlexibleSize) {
    auto* g = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    g->childControlHeight = true;
    g->childForceExpandHeight = false;
    RectTransform* a = Row("A", {10, 10});
    RectTransform* b = Row("B", {10, 10});
    RectTransform* c = Row("C", {10, 10});
    Element(a, 100, 200, 0);
    Element(b, 100, 200, 1);
    Element(c, 0, 0, 3);
    struct Case {
        float height;
        float a, b, c;
    };
    const Case cases[] = {
        {1000, 200, 200 + 150, 450},  // 600 spare shared 1:3
        {400, 200, 200, 0},           // exactly the preferred sizes
        {300, 150, 150, 0},           // halfway from minimum to preferred
        {100, 100, 100, 0},           // never below the minimum: the rows overflow
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.height);
        panel->sizeDelta.y = k.height;
        Layout::Rebuild();
        EXPECT_NEAR(a->size().y, k.a, 0.01f);
        EXPECT_NEAR(b->size().y, k.b, 0.01f);
        EXPECT_NEAR(c->size().y, k.c, 0.01f);
        EXPECT_NEAR(a->CanvasRect().max.y, k.height, 0.01f);
        EXPECT_NEAR(b->CanvasRect().max.y, a->CanvasRect().min.y, 0.01f);
    }
}

TEST_F(LayoutGroupTest, HorizontalGroupReversesSkipsIgnoredChildrenAndFillsTheCrossAxis) {
    panel->sizeDelta = {1000, 200};
    auto* g = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->padding = {5, 5, 10, 10};
    g->spacing = 20;
    g->reverseArrangement = true;
    g->childControlHeight = true;  // with force expand: the inner height
    g->childForceExpandWidth = false;
    RectTransform* a = Row("A", {100, 30});
    RectTransform* free = Row("Badge", {40, 40});
    free->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    free->anchoredPosition = {300, 0};
    RectTransform* b = Row("B", {150, 30});
    Layout::Rebuild();
    ExpectRectNear(b->CanvasRect(), {{5, 10}, {155, 190}});
    ExpectRectNear(a->CanvasRect(), {{175, 10}, {275, 190}});
    ExpectRectNear(free->CanvasRect(), {{780, 80}, {820, 120}});
}

TEST_F(LayoutGroupTest, ContentSizeFitterGrowsAScrollViewsContentWithItsRows) {
    ScrollView* view = UI::CreateScrollView(root(), "List", Anchors::Center({0, 0}, {400, 300}), 10);
    RectTransform* content = view->content.get();
    auto* g = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    g->padding = {0, 0, 12, 12};
    g->spacing = 8;
    g->childControlWidth = true;
    g->childControlHeight = true;
    g->childForceExpandHeight = false;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    auto addRow = [&](int i) {
        Element(Row("Row" + std::to_string(i), {0, 0}, &content->transform()), -1, 60, -1);
    };
    for (int i = 0; i < 5; ++i) addRow(i);
    Layout::Rebuild();
    EXPECT_NEAR(content->size().y, 12 + 5 * 60 + 4 * 8 + 12, 0.01f);
    // Stays anchored at the top of the viewport and spans its width.
    const UIRect viewport =
        view->viewport ? view->viewport->CanvasRect() : view->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_NEAR(content->CanvasRect().max.y, viewport.max.y, 0.01f);
    EXPECT_NEAR(content->size().x, viewport.width(), 0.01f);

    addRow(5);
    Layout::Rebuild();
    EXPECT_NEAR(content->size().y, 12 + 6 * 60 + 5 * 8 + 12, 0.01f);
    // Taller than the view, so it scrolls: the bottom end shows the last row at the bottom.
    view->SetVerticalNormalizedPosition(0.0f);
    Layout::Rebuild();
    const GameObject* last = content->transform().children().back()->gameObject();
    EXPECT_NEAR(last->GetComponent<RectTransform>()->CanvasRect().min.y, viewport.min.y + 12, 0.5f);
}

TEST_F(LayoutGroupTest, FitterSizesABadgeAroundItsLabelAndANestedGroup) {
    // A badge: horizontal group with an icon of fixed width and a label whose text sets the width.
    RectTransform* badge = UI::CreateRect(root(), "Badge", Anchors::At({0, 1}, {40, -30}, {10, 100}, {0, 1}));
    auto* g = badge->gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->padding = {10, 20, 0, 0};
    g->spacing = 6;
    g->childControlWidth = true;
    g->childForceExpandWidth = false;
    badge->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* icon = Row("Icon", {76, 76}, &badge->transform());
    icon->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 76;
    Text* label = UI::CreateText(&badge->transform(), "Count", "250", 56, Anchors::Center({0, 0}, {10, 10}));
    Layout::Rebuild();
    const float textWidth = label->PreferredSize().x;
    ASSERT_GT(textWidth, 0.0f) << "needs the DejaVu fonts";
    EXPECT_NEAR(badge->size().x, 10 + 76 + 6 + textWidth + 20, 0.01f);
    EXPECT_NEAR(badge->CanvasRect().min.x, 40, 0.01f);  // grows to the right of its pivot

    label->text = "2147483647";
    Layout::Rebuild();
    EXPECT_GT(label->PreferredSize().x, 3 * textWidth);
    EXPECT_NEAR(badge->size().x, 10 + 76 + 6 + label->PreferredSize().x + 20, 0.01f);
    EXPECT_NEAR(label->GetComponent<RectTransform>()->CanvasRect().max.x, badge->CanvasRect().max.x - 20,
                0.01f);
}

}  // namespace
}  // namespace eng
