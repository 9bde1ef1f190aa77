/*
 * Sizes and places the children of layout groups and fits widgets to their content. Rebuild
 * gathers the enabled groups and fitters, sorts them from the root down, and runs them over all
 * widths and then all heights. One Pass serves the whole run: it measures objects recursively
 * through Of, remembers sizes and rects, and forgets the rects below a widget that it changes. The
 * results are written into the RectTransforms by Place and Fit.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

EnabledList<LayoutGroup>& Groups() {
    static EnabledList<LayoutGroup> list;
    return list;
}
EnabledList<ContentSizeFitter>& Fitters() {
    static EnabledList<ContentSizeFitter> list;
    return list;
}

// The layout components of one object (the pass runs every frame; casts over every row's components
// would dominate it).
struct Parts {
    RectTransform* rect = nullptr;
    LayoutGroup* group = nullptr;
    LayoutElement* element = nullptr;
    Text* text = nullptr;
    Canvas* canvas = nullptr;
};

// Sorts an object's components by type, once per cache fill. Where several groups, elements, texts
// or canvases sit on one object, the first one counts.
struct LayoutParts {
    ObjectPartsCache<Parts> cache;
    const Parts& Of(const GameObject& go) {
        return cache.Of(go, [](Parts& p, Component* raw) {
            if (auto* rt = dynamic_cast<RectTransform*>(raw))
                p.rect = rt;
            else if (auto* g = dynamic_cast<LayoutGroup*>(raw); g && !p.group)
                p.group = g;
            else if (auto* e = dynamic_cast<LayoutElement*>(raw); e && !p.element)
                p.element = e;
            else if (auto* t = dynamic_cast<Text*>(raw); t && !p.text)
                p.text = t;
            else if (auto* cv = dynamic_cast<Canvas*>(raw); cv && !p.canvas)
                p.canvas = cv;
        });
    }
    void EndPass() { cache.EndPass(); }
};

LayoutParts& Cache() {
    static LayoutParts cache;
    return cache;
}

// Where on an axis the leftover room goes: 0 = start (left, top), 1 = end.
float AlignmentOn(TextAnchor a, int axis) {
    // Relies on the anchors being numbered row by row, three to a row: index 5 is column 2 and row
    // 1, so 1.0 across and 0.5 down.
    const int i = static_cast<int>(a);
    return axis == 0 ? (i % 3) * 0.5f : (i / 3) * 0.5f;
}

// Axis 0 runs from the left and axis 1 from the top; Place turns the latter into upward y.
float PaddingStart(const LayoutGroup& g, int axis) {
    return axis == 0 ? g.padding.left : g.padding.top;
}
float PaddingTotal(const LayoutGroup& g, int axis) {
    return axis == 0 ? g.padding.left + g.padding.right : g.padding.top + g.padding.bottom;
}
bool Controls(const LayoutGroup& g, int axis) {
    return axis == 0 ? g.childControlWidth : g.childControlHeight;
}
bool Expands(const LayoutGroup& g, int axis) {
    return axis == 0 ? g.childForceExpandWidth : g.childForceExpandHeight;
}

// The children a group arranges, in arrangement order, with their rects in the group's rect.
struct Child {
    RectTransform* rt;
    UIRect rect;
};
std::vector<Child> LaidChildren(const LayoutGroup& g, const UIRect& groupRect) {
    std::vector<Child> out;
    for (Transform* t : g.transform().children()) {
        GameObject* go = t->gameObject();
        // Tests the child's own flag, not its ancestors', so the children of an inactive parent
        // can still be measured.
        if (!go->activeSelf() || go->destroyPending()) continue;
        const Parts& parts = Cache().Of(*go);
        if (!parts.rect) continue;
        // A disabled element has no say, so its ignoreLayout does not take the child out.
        if (parts.element && parts.element->enabled() && parts.element->ignoreLayout) continue;
        out.push_back({parts.rect, parts.rect->ComputeRect(groupRect)});
    }
    if (g.reverseArrangement) std::reverse(out.begin(), out.end());
    return out;
}

// One rebuild's knowledge: each object's sizes per axis and its rect, found once. Rects are worked out
// from the parent's (as ComputeCanvasRect does from the root canvas down) and forgotten below a
// widget whose rect the pass changes.
struct Pass {
    struct Placed {
        UIRect rect;
        bool underCanvas;
    };
    // One map per axis. Unlike rects, sizes are kept until the pass ends, even when a rect
    // changes.
    std::unordered_map<const GameObject*, Layout::Sizes> sizes[2];
    std::unordered_map<const GameObject*, Placed> rects;

    Placed PlacedOf(const GameObject& go) {
        if (auto it = rects.find(&go); it != rects.end()) return it->second;
        const Transform* parent = go.transform().parent();
        // Works up to the root first, remembering each ancestor on the way, so siblings share that
        // work.
        const Placed above = parent ? PlacedOf(*parent->gameObject()) : Placed{{}, false};
        const Parts& parts = Cache().Of(go);
        Placed p;
        // A canvas with none above it starts a fresh rect at the origin; a nested one is placed
        // like any other widget. An object without a RectTransform takes over its parent's rect.
        if (parts.canvas && !above.underCanvas)
            p = {{glm::vec2(0.0f), parts.canvas->canvasSize()}, true};
        else
            p = {parts.rect ? parts.rect->ComputeRect(above.rect) : above.rect, above.underCanvas};
        return rects[&go] = p;
    }
    UIRect RectOf(const GameObject& go) { return PlacedOf(go).rect; }
    // The rect of `go` (and so of everything below it) may have changed.
    void Moved(const GameObject& go, bool self) {
        // The whole subtree has to go, because PlacedOf returns a remembered rect without looking
        // at the parent again. With self false the object's own rect stays and its children's are
        // dropped.
        if (self) rects.erase(&go);
        for (const Transform* c : go.transform().children()) Moved(*c->gameObject(), true);
    }

    Layout::Sizes Of(const GameObject& go, int axis);
    Layout::Sizes ChildSizes(const LayoutGroup& g, const Child& c, int axis) {
        Layout::Sizes s;
        // A child whose size the group does not control counts with its present size as both
        // minimum and preferred, so its share neither shrinks nor grows between the two.
        if (Controls(g, axis))
            s = Of(*c.rt->gameObject(), axis);
        else
            s.min = s.preferred = c.rect.size()[axis];
        // Forced expansion gives the child at least one share of the leftover room, and a larger
        // share of its own is kept.
        if (Expands(g, axis)) s.flexible = std::max(s.flexible, 1.0f);
        return s;
    }
    // The group's own sizes: its children's along its direction plus spacing, their largest across.
    Layout::Sizes GroupSizes(const LayoutGroup& g, int axis, const std::vector<Child>& children,
                             std::vector<Layout::Sizes>* each = nullptr) {
        // True for the vertical axis of a vertical group and the horizontal axis of a horizontal
        // one.
        const bool along = (axis == 1) == g.isVertical();
        Layout::Sizes total;
        for (const Child& c : children) {
            const Layout::Sizes s = ChildSizes(g, c, axis);
            // Arrange reads this list by child index, so it must stay in the order of children.
            if (each) each->push_back(s);
            if (along) {
                total.min += s.min;
                total.preferred += s.preferred;
                total.flexible += s.flexible;
            } else {
                total.min = std::max(total.min, s.min);
                total.preferred = std::max(total.preferred, s.preferred);
                total.flexible = std::max(total.flexible, s.flexible);
            }
        }
        if (along && children.size() > 1) {
            // Three children of preferred size 40 with spacing 5 and padding 10 on both ends give
            // 120 + 10 + 20 = 150.
            const float gaps = g.spacing * static_cast<float>(children.size() - 1);
            total.min += gaps;
            total.preferred += gaps;
        }
        total.min += PaddingTotal(g, axis);
        total.preferred += PaddingTotal(g, axis);
        return total;
    }
    void Arrange(LayoutGroup& g, int axis);
    void Fit(ContentSizeFitter& f, int axis);
};

// Measures a group through its children, which may be groups themselves, and a label through its
// text. A group on the same object takes precedence over a label.
Layout::Sizes Pass::Of(const GameObject& go, int axis) {
    if (auto it = sizes[axis].find(&go); it != sizes[axis].end()) return it->second;
    Layout::Sizes s;
    const Parts& parts = Cache().Of(go);
    if (const LayoutGroup* g = parts.group; g && g->enabled()) {
        s = GroupSizes(*g, axis, LaidChildren(*g, RectOf(go)));
    } else if (Text* text = parts.text; text && text->enabled()) {
        // The minimum stays 0, so a parent short of room may squeeze a label.
        s.preferred = text->PreferredSize()[axis];
    }
    if (const LayoutElement* e = parts.element; e && e->enabled()) {
        const float mn = axis == 0 ? e->minWidth : e->minHeight;
        const float pr = axis == 0 ? e->preferredWidth : e->preferredHeight;
        const float fl = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        // A negative value means not set. The element overrides value by value, so it can fix a
        // minimum and leave the measured preferred size alone.
        if (mn >= 0) s.min = mn;
        if (pr >= 0) s.preferred = pr;
        if (fl >= 0) s.flexible = fl;
    }
    // Preferred never falls below minimum; the clamp and the interpolation in Arrange depend on
    // this order.
    s.preferred = std::max(s.preferred, s.min);
    return sizes[axis][&go] = s;
}

// Puts a child at `pos` from the group's top or left edge; `size` < 0 keeps its size.
void Place(const Child& c, int axis, float pos, float size) {
    RectTransform& child = *c.rt;
    // The size is written even when it is kept, because collapsing the anchors would otherwise
    // lose the part that came from stretching.
    if (size < 0) size = c.rect.size()[axis];
    // Anchored at the group's top left on this axis, so the numbers read as offsets from that corner.
    if (axis == 0) {
        child.anchorMin.x = child.anchorMax.x = 0.0f;
        child.sizeDelta.x = size;
        // The anchored position is that of the pivot: pos 10, size 40 and pivot 0.5 give 30.
        child.anchoredPosition.x = pos + size * child.pivot.x;
    } else {
        child.anchorMin.y = child.anchorMax.y = 1.0f;
        child.sizeDelta.y = size;
        // y points up, so going down from the top edge is negative. The same numbers give -10 - 20
        // = -30, and a pivot at the bottom gives -50.
        child.anchoredPosition.y = -pos - size * (1.0f - child.pivot.y);
    }
}

void Pass::Arrange(LayoutGroup& g, int axis) {
    const UIRect groupRect = RectOf(*g.gameObject());
    const float size = groupRect.size()[axis];
    // These rects are from before this call's changes; children that keep their size are placed by
    // them.
    const auto children = LaidChildren(g, groupRect);
    if (children.empty()) return;
    const bool along = (axis == 1) == g.isVertical();
    const bool control = Controls(g, axis);
    const float align = AlignmentOn(g.childAlignment, axis);
    auto startOffset = [&](float required) {
        // The required size excludes padding. In a group of 200 with padding 10 on both ends, 100
        // required and centre alignment give 10 + 80 * 0.5 = 50.
        return PaddingStart(g, axis) + (size - required - PaddingTotal(g, axis)) * align;
    };
    std::vector<Layout::Sizes> each;
    each.reserve(children.size());
    const Layout::Sizes total = GroupSizes(g, axis, children, &each);

    if (!along) {
        const float inner = size - PaddingTotal(g, axis);
        for (size_t i = 0; i < children.size(); ++i) {
            const Layout::Sizes& s = each[i];
            // Across the direction each child is sized on its own. With 180 inside the padding,
            // minimum 20 and preferred 100, a child gets 100, or 180 if it is flexible. A minimum
            // larger than the room wins, and the child overflows.
            const float required =
                std::clamp(inner, s.min, s.flexible > 0 ? std::max(s.min, size) : s.preferred);
            const float start = startOffset(required);
            // A child that is not controlled keeps its size and is aligned inside the slot it
            // would have filled.
            if (control)
                Place(children[i], axis, start, required);
            else
                Place(children[i], axis, start + (required - children[i].rect.size()[axis]) * align, -1);
        }
    } else {
        float pos = PaddingStart(g, axis);
        float perFlexible = 0.0f;
        // The preferred total already includes gaps and padding, so this is purely room to give
        // away.
        const float surplus = size - total.preferred;
        if (surplus > 0) {
            // With no one to take the surplus, the children move as a block according to the
            // alignment; otherwise they start at the padding and share it.
            if (total.flexible == 0)
                pos = startOffset(total.preferred - PaddingTotal(g, axis));
            else
                perFlexible = surplus / total.flexible;
        }
        // Between each child's minimum and preferred size, by how much of that range the room covers.
        float minToPreferred = 0.0f;
        // With totals of 100 and 200 and a size of 150 the factor is 0.5, so a child ranging from
        // 20 to 60 gets 40. Below the minimum total it is 0 and the children run over the edge.
        // Equal totals would divide by zero; minimum and preferred then agree for each child, so 0
        // is right.
        if (total.min != total.preferred)
            minToPreferred = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
        for (size_t i = 0; i < children.size(); ++i) {
            const Layout::Sizes& s = each[i];
            // The flexible part applies when there is a surplus, and by then the children have
            // their full preferred sizes. A surplus of 60 over shares 1 and 2 adds 20 and 40.
            const float childSize = s.min + (s.preferred - s.min) * minToPreferred + s.flexible * perFlexible;
            if (control)
                Place(children[i], axis, pos, childSize);
            else
                Place(children[i], axis, pos + (childSize - children[i].rect.size()[axis]) * align, -1);
            pos += childSize + g.spacing;
        }
    }
    // The group's own rect is unchanged, but the remembered rects below it are out of date.
    Moved(*g.gameObject(), false);
}

void Pass::Fit(ContentSizeFitter& f, int axis) {
    const ContentSizeFitter::FitMode mode = axis == 0 ? f.horizontalFit : f.verticalFit;
    if (mode == ContentSizeFitter::FitMode::Unconstrained) return;
    RectTransform* rt = Cache().Of(*f.gameObject()).rect;
    if (!rt) return;
    const Layout::Sizes s = Of(*f.gameObject(), axis);
    const float want = mode == ContentSizeFitter::FitMode::MinSize ? s.min : s.preferred;
    // When the size already matches, nothing is written and the remembered rects stay usable.
    if (RectOf(*f.gameObject()).size()[axis] == want) return;
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                  want);
    // The fitted widget's own rect has changed too, so it is forgotten along with those below it.
    Moved(*f.gameObject(), true);
}

// Counts the ancestors, so a root object has depth 0.
int Depth(const Component& c) {
    int d = 0;
    for (const Transform* t = c.transform().parent(); t; t = t->parent()) ++d;
    return d;
}

}  // namespace

void LayoutGroup::OnEnable() {
    Groups().Add(this);
}
void LayoutGroup::OnDisable() {
    Groups().Remove(this);
}
void ContentSizeFitter::OnEnable() {
    Fitters().Add(this);
}
void ContentSizeFitter::OnDisable() {
    Fitters().Remove(this);
}

Layout::Sizes Layout::Of(const GameObject& go, int axis) {
    // A fresh pass remembers nothing from earlier calls, so the answer reflects the present state
    // at the cost of measuring the whole subtree.
    Pass pass;
    return pass.Of(go, axis);
}

void Layout::Rebuild() {
    struct Item {
        // One of fitter and group is set and the other is null; the sort and the loop below tell
        // the two kinds apart by that.
        int depth;
        ContentSizeFitter* fitter;
        LayoutGroup* group;
    };
    if (Fitters().empty() && Groups().empty()) return;  // most frames of most scenes
    std::vector<Item> items;
    for (ContentSizeFitter* f : Fitters().Live())
        if (f->gameObject()->activeInHierarchy()) items.push_back({Depth(*f), f, nullptr});
    for (LayoutGroup* g : Groups().Live())
        if (g->gameObject()->activeInHierarchy()) items.push_back({Depth(*g), nullptr, g});
    if (items.empty()) return;
    // Parents first; on one object its fitter sizes it before its group arranges the children.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // A child's rect is worked out from its parent's, so arranging the child first would use a
        // size that is about to change.
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.fitter && !b.fitter;
    });
    // Widths first: a label's height may follow from its width.
    Pass pass;
    for (int axis = 0; axis < 2; ++axis)
        for (const Item& it : items) {
            if (it.fitter)
                pass.Fit(*it.fitter, axis);
            else
                pass.Arrange(*it.group, axis);
        }
    Cache().EndPass();
}

}  // namespace eng
