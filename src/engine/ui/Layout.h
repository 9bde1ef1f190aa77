#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Font.h"

namespace eng {

class RectTransform;

// Space kept free inside a layout group's rect, canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Overrides what a layout group reads of a widget. A negative value leaves that size to the widget
// (a label's text size, a nested group's content, otherwise 0); ignoreLayout takes it out of its
// parent's group altogether (it keeps its own placement).
class LayoutElement final : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    bool wantsUpdate() const override { return false; }
};

// Places the active children of its widget one after another, along x (horizontal) or from the top
// down (vertical), inside `padding`, `spacing` apart.
//
// Along each axis a child has a minimum, a preferred and a flexible size (LayoutElement, a label's
// text, a nested group's content). With childControlWidth/Height the group sets the child's size:
// from its minimum up to its preferred size as room allows, and room beyond every preferred size goes
// to children in proportion to their flexible sizes. Without it the child keeps its own size and only
// moves. childForceExpand gives every child at least flexible size 1 on that axis (so with control
// they share the spare room; on the cross axis they fill the group). Whatever is left over places the
// children by childAlignment. Children are anchored to the group's top left while it controls them.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;  // last child first

    virtual bool isVertical() const = 0;
    bool wantsUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    bool isVertical() const override { return false; }
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
    bool isVertical() const override { return true; }
};

// Sizes its own widget to the content's minimum or preferred size on each axis (a scroll view's
// content holding a layout group, a badge around its label). The size changes about the pivot.
class ContentSizeFitter final : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    bool wantsUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
};

namespace Layout {

struct Sizes {
    float min = 0, preferred = 0, flexible = 0;
};
// What a layout group reads of a widget along an axis (0 = width, 1 = height).
Sizes Of(const GameObject& go, int axis);

// Applies every enabled layout group and size fitter on active objects, parents before children and
// widths before heights. The UI system runs it before it routes touches and before it draws; code that
// needs the new places at once (after adding rows, say) calls it itself.
void Rebuild();

}  // namespace Layout
}  // namespace eng
